#version 120
// Fixed-function transform; the texture coordinate of unit 0 (0..1 across the strip's quad) goes
// to the fragment, which turns it into the pixel's position.
varying vec2 vTexCoord;

void main()
{
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    vTexCoord = gl_MultiTexCoord0.xy;
}
