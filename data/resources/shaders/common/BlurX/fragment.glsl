#version 120
// One pass of the separable Gaussian blur, along x: weights exp(-i^2 / (2 sigma^2)) over
// i = -ceil(3 sigma) .. ceil(3 sigma) texels, sigma a third of blurSize (the extent in texels),
// normalised, scaled by bloom. The software painting path uses the same kernel.
uniform sampler2D texture0;
uniform float width;
uniform float blurSize;
uniform float bloom;
varying vec2 vTexCoord;

void main()
{
    float s = max(blurSize / 3.0, 0.0001);
    int radius = int(ceil(3.0 * s));
    vec4 sum = vec4(0.0);
    float total = 0.0;
    // GLSL 1.20 loops need constant bounds: radii above 96 texels are cut there.
    for (int i = -96; i <= 96; ++i)
    {
        if (i < -radius || i > radius)
            continue;
        float w = exp(-float(i * i) / (2.0 * s * s));
        sum += w * texture2D(texture0, vTexCoord + vec2(1.0, 0.0) * (float(i) / width));
        total += w;
    }
    // Premultiplied colour, for the target's premultiplied blending.
    gl_FragColor = clamp(sum / total * bloom, 0.0, 1.0) * gl_Color;
}
