#version 440
layout(location = 0) in vec4 qt_VertexPosition;
layout(location = 1) in vec2 qt_VertexTexCoord;
layout(location = 0) out vec2 local;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float px;
    float outerCount;
    float insetCount;
    vec4 box;       // width, height, radius, has fill
    vec4 fillFrom;  // premultiplied
    vec4 fillTo;
    vec4 grad;      // gx, gy, g0
    vec4 layerRect[10];   // x0, y0, x1, y1
    vec4 layerShape[10];  // sigma, radius
    vec4 layerColor[10];  // premultiplied
} ubuf;

out gl_PerVertex { vec4 gl_Position; };

void main()
{
    local = qt_VertexTexCoord;
    gl_Position = ubuf.qt_Matrix * qt_VertexPosition;
}
