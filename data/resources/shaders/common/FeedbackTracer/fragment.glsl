#version 120
// The trace of a feedback tracer: a polyline of up to 64 points per strip (x, y in pixels, y up),
// drawn as an antialiased line with a glow, optionally turning white towards its newest end
// ("white_right") and fading in from its oldest end ("curve_gradient_opacity"), over an optional
// fill between the curve and the zero line ("fill_with_alpha", fading in from the oldest end with
// "fill_gradient_opacity"); "pulse" makes the whole trace breathe with the time. The software
// painting of the widget (FeedbackTracer.cpp) draws the same layers; keep the two in step.
uniform float segments[128];
uniform int nb_segments;
uniform float width;
uniform float total_width;
uniform float offset_x;
uniform float height;
uniform int iter;
uniform float owned_from;

uniform float time;
uniform float thickness;
uniform float glow_size;
uniform int white_right;
uniform int curve_gradient_opacity;
uniform int fill_with_alpha;
uniform int fill_gradient_opacity;
uniform int pulse;
uniform int bipolar;
uniform vec4 color;
uniform float base_y;
uniform float trace_x0;
uniform float trace_x1;

varying vec2 vTexCoord;

vec4 over(vec4 below, vec3 rgb, float alpha)
{
    return vec4(rgb * alpha, alpha) + below * (1.0 - alpha);
}

void main()
{
    vec2 p = vec2(offset_x + vTexCoord.x * width, vTexCoord.y * height);
    if (p.x < owned_from)
        discard;

    float d = 1.0e9;
    bool found = false;
    float yc = 0.0;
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

    // 0 at the oldest end of the trace, 1 at its newest.
    float along = clamp((p.x - trace_x0) / max(trace_x1 - trace_x0, 1.0), 0.0, 1.0);
    float breathe = pulse != 0 ? 0.75 + 0.25 * sin(6.2831853 * time) : 1.0;

    vec4 acc = vec4(0.0);
    if (fill_with_alpha != 0 && found && ((p.y <= yc && p.y >= base_y) || (p.y >= yc && p.y <= base_y)))
    {
        float a = color.a * 0.25 * (fill_gradient_opacity != 0 ? along : 1.0);
        acc = over(acc, color.rgb, a * breathe);
    }
    vec3 lineRgb = color.rgb;
    if (white_right != 0)
        lineRgb = mix(color.rgb, vec3(1.0), 0.7 * clamp((along - 0.85) / 0.15, 0.0, 1.0));
    float lineA = color.a * breathe * (curve_gradient_opacity != 0 ? along : 1.0);
    float halfThickness = thickness * 0.5;
    if (glow_size > 0.0 && d > halfThickness)
    {
        float g = 1.0 - clamp((d - halfThickness) / glow_size, 0.0, 1.0);
        acc = over(acc, lineRgb, lineA * 0.45 * g * g);
    }
    acc = over(acc, lineRgb, lineA * clamp(halfThickness - d + 0.5, 0.0, 1.0));
    gl_FragColor = acc.a > 0.0 ? vec4(acc.rgb / acc.a, acc.a) : vec4(0.0);
}
