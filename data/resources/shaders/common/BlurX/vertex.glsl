#version 120
// Fixed-function transform and colour; the texture coordinate of unit 0 goes to the fragment.
varying vec2 vTexCoord;

void main()
{
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    gl_FrontColor = gl_Color;
    vTexCoord = gl_MultiTexCoord0.xy;
}
