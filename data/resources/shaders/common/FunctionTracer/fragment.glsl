#version 120
// The trace of a function: a polyline of up to 64 points per strip (x, y in pixels, y up), drawn
// as an antialiased line with a glow, a fill under it that fades towards the bottom (bipolar: between
// the curve and the middle line, fading towards it), and the feedback of a playing position (a
// scanner trailing behind it, wrapping round a looped cycle, or a vertical bar). The software
// painting path computes the same colour per pixel (FunctionTracer.cpp); keep the two in step.
uniform float segments[128];
uniform int nb_segments;
uniform float width;
uniform float total_width;
uniform float offset_x;
uniform float height;
uniform int iter;
uniform float owned_from;

uniform float time;
uniform int looped;
uniform float thickness;
uniform float glow_size;
uniform int fill_under_curve;
uniform int alpha_fill;
uniform int bipolar;
uniform vec4 color;
uniform int curve_feedback;
uniform int fill_feedback;
uniform float feedback_width;
uniform float feedback_x0;
uniform float feedback_x1;
uniform vec4 feedback_color;
uniform int feedback_type;
uniform int stereo;
uniform float margin_bottom;

varying vec2 vTexCoord;

// Premultiplied "over": a layer of straight colour and alpha onto what lies below it.
vec4 over(vec4 below, vec3 rgb, float alpha)
{
    return vec4(rgb * alpha, alpha) + below * (1.0 - alpha);
}

void main()
{
    vec2 p = vec2(offset_x + vTexCoord.x * width, vTexCoord.y * height);
    // Strips overlap so that each sees the points around its edges; a pixel belongs to one strip.
    if (p.x < owned_from)
        discard;

    float d = 1.0e9;
    bool found = false;
    float yc = 0.0;
    // GLSL 1.20 loops need constant bounds: a strip holds 64 points at most.
    for (int i = 0; i < 63; ++i)
    {
        if (i + 1 >= nb_segments)
            break;
        vec2 a = vec2(segments[2 * i], segments[2 * i + 1]);
        vec2 b = vec2(segments[2 * i + 2], segments[2 * i + 3]);
        vec2 ab = b - a;
        float len2 = dot(ab, ab);
        float t = len2 > 0.0 ? clamp(dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
        d = min(d, length(p - a - ab * t));
        if (!found && b.x > a.x && p.x >= a.x && p.x <= b.x)
        {
            found = true;
            yc = mix(a.y, b.y, (p.x - a.x) / (b.x - a.x));
        }
    }

    // How much of the feedback colour this column takes: 0 away from the playing position.
    // Looped, the columns right of the position are those before it in the next cycle.
    float fx = (looped != 0 && p.x > feedback_x1) ? p.x - total_width : p.x;
    float k = 0.0;
    if (feedback_type == 2)
        k = (fx >= feedback_x0 - 2.0 && fx < feedback_x1) ? 1.0 : 0.0;
    else
    {
        float fw = max(feedback_width, 0.0001);
        float s = (fx - (feedback_x0 - fw)) / fw;
        if (s >= 0.0 && fx <= feedback_x1)
            k = feedback_type == 0 ? clamp(s, 0.0, 1.0) : 1.0;
    }
    bool scanner = feedback_type != 2 && k > 0.0;

    vec4 acc = vec4(0.0);
    if (feedback_type == 2 && k > 0.0)
        acc = over(acc, feedback_color.rgb, feedback_color.a * 0.6);
    // The fill's base line: the bottom, or bipolar the middle of the height.
    float base = bipolar != 0 ? height * 0.5 : 0.0;
    bool filled = bipolar != 0 ? (p.y - base) * (yc - base) >= 0.0 && abs(p.y - base) <= abs(yc - base)
                               : p.y <= yc && p.y >= margin_bottom;
    if (fill_under_curve != 0 && found && filled)
    {
        float shade = alpha_fill != 0 ? clamp(abs(p.y - base) / max(abs(yc - base), 1.0), 0.0, 1.0) : 1.0;
        vec3 rgb = color.rgb;
        float a = color.a * 0.25 * shade;
        if (fill_feedback != 0 && scanner)
        {
            rgb = mix(rgb, feedback_color.rgb, k);
            a = mix(a, feedback_color.a * 0.5 * shade, k);
        }
        acc = over(acc, rgb, a);
    }
    vec3 lineRgb = color.rgb;
    float lineA = color.a;
    if (curve_feedback != 0 && scanner)
    {
        lineRgb = mix(color.rgb, feedback_color.rgb, k);
        lineA = mix(color.a, feedback_color.a, k);
    }
    float halfThickness = thickness * 0.5;
    if (glow_size > 0.0 && d > halfThickness)
    {
        float g = 1.0 - clamp((d - halfThickness) / glow_size, 0.0, 1.0);
        acc = over(acc, lineRgb, lineA * 0.45 * g * g);
    }
    acc = over(acc, lineRgb, lineA * clamp(halfThickness - d + 0.5, 0.0, 1.0));
    // Straight colour for the target's blending, which multiplies by the source alpha.
    gl_FragColor = acc.a > 0.0 ? vec4(acc.rgb / acc.a, acc.a) : vec4(0.0);
}
