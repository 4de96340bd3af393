#version 120
// The default program: what the fixed-function pipeline draws, colour times texture when one is
// bound (textureEnabled 1). Selecting "common/Default" in a context uses the fixed-function
// pipeline itself; this pair serves code that needs the same result from a program.
uniform sampler2D sourceTexture;
uniform int textureEnabled;
varying vec2 vTexCoord;

void main()
{
    vec4 colour = gl_Color;
    if (textureEnabled != 0)
        colour *= texture2D(sourceTexture, vTexCoord);
    gl_FragColor = colour;
}
