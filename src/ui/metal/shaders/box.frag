#version 440
// Mirrors shade_box() in box_paint.cpp; keep the two in step.
layout(location = 0) in vec2 local;
layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float px;
    float outerCount;
    float insetCount;
    vec4 box;
    vec4 fillFrom;
    vec4 fillTo;
    vec4 grad;
    vec4 layerRect[10];
    vec4 layerShape[10];
    vec4 layerColor[10];
} ubuf;

float erfApprox(float x)
{
    float s = x < 0.0 ? -1.0 : 1.0;
    float a = abs(x);
    float t = 1.0 + (0.278393 + (0.230389 + 0.078108 * (a * a)) * a) * a;
    t *= t;
    return s - s / (t * t);
}

float gaussian(float x, float sigma)
{
    return exp(-(x * x) / (2.0 * sigma * sigma)) / (2.5066283 * sigma);
}

float roundedRectSdf(vec2 p, vec2 h, float r)
{
    vec2 q = abs(p) - (h - vec2(r));
    return length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r;
}

float rowCoverage(float x, float y, float sigma, float corner, vec2 h)
{
    float delta = min(h.y - corner - abs(y), 0.0);
    float curved = h.x - corner + sqrt(max(0.0, corner * corner - delta * delta));
    float k = 0.70710678 / sigma;
    return 0.5 * (erfApprox((x + curved) * k) - erfApprox((x - curved) * k));
}

float layerCoverage(int i, vec2 p)
{
    vec4 rect = ubuf.layerRect[i];
    float sigma = ubuf.layerShape[i].x;
    float radius = ubuf.layerShape[i].y;
    vec2 h = (rect.zw - rect.xy) * 0.5;
    if (h.x <= 0.0 || h.y <= 0.0)
        return 0.0;
    // Cheap box tests first: most fragments are far outside or deep inside.
    float reach = sigma * ubuf.px < 0.25 ? 1.0 / ubuf.px : 3.2 * sigma;
    if (p.x < rect.x - reach || p.x > rect.z + reach || p.y < rect.y - reach || p.y > rect.w + reach)
        return 0.0;
    float inner = radius + reach;
    if (p.x > rect.x + inner && p.x < rect.z - inner && p.y > rect.y + reach && p.y < rect.w - reach)
        return 1.0;
    if (p.y > rect.y + inner && p.y < rect.w - inner && p.x > rect.x + reach && p.x < rect.z - reach)
        return 1.0;
    vec2 c = p - (rect.xy + rect.zw) * 0.5;
    float d = roundedRectSdf(c, h, radius);
    if (sigma * ubuf.px < 0.25)
        return clamp(0.5 - d * ubuf.px, 0.0, 1.0);
    if (d > reach)
        return 0.0;
    if (d < -reach)
        return 1.0;
    float low = c.y - h.y;
    float high = c.y + h.y;
    float start = clamp(-3.0 * sigma, low, high);
    float end = clamp(3.0 * sigma, low, high);
    float step = (end - start) / 4.0;
    float s = start + step * 0.5;
    float value = 0.0;
    for (int k = 0; k < 4; ++k) {
        value += rowCoverage(c.x, c.y - s, sigma, radius, h) * gaussian(s, sigma) * step;
        s += step;
    }
    return clamp(value, 0.0, 1.0);
}

vec4 over(vec4 top, vec4 under)
{
    return top + under * (1.0 - top.a);
}

void main()
{
    vec2 h = ubuf.box.xy * 0.5;
    float face = 0.0;
    if (h.x > 0.0 && h.y > 0.0)
        face = clamp(0.5 - roundedRectSdf(local - h, h, ubuf.box.z) * ubuf.px, 0.0, 1.0);
    vec4 acc = vec4(0.0);
    int outer = int(ubuf.outerCount + 0.5);
    int total = outer + int(ubuf.insetCount + 0.5);
    if (face < 1.0) {
        for (int i = 0; i < 10; ++i) {
            if (i >= outer)
                break;
            float c = layerCoverage(i, local) * (1.0 - face);
            acc = over(ubuf.layerColor[i] * c, acc);
        }
    }
    if (face > 0.0) {
        if (ubuf.box.w > 0.5) {
            float t = clamp(dot(ubuf.grad.xy, local) + ubuf.grad.z, 0.0, 1.0);
            acc = over(mix(ubuf.fillFrom, ubuf.fillTo, t) * face, acc);
        }
        for (int i = 0; i < 10; ++i) {
            if (i >= total)
                break;
            if (i < outer)
                continue;
            float c = (1.0 - layerCoverage(i, local)) * face;
            acc = over(ubuf.layerColor[i] * c, acc);
        }
    }
    fragColor = acc * ubuf.qt_Opacity;
}
