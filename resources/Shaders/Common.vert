// Stands before every vertex stage. A shader's own .vert defines main() and sets gl_Position and the three outputs.
// Uniforms and uniform blocks whose names do not begin with "u_" are properties of the material.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_dark;
layout(location = 4) in vec3 a_normal;
layout(location = 5) in vec2 a_uv2;
layout(location = 6) in vec4 a_tangent;

uniform mat4 u_viewProjection;
uniform mat4 u_model;
// The material's colour, where the vertices do not carry it already.
uniform vec4 u_color;

out vec2 v_uv;
// Multiplied by its alpha.
out vec4 v_color;
out vec3 v_dark;

vec4 Premultiply(vec4 color) {
    return vec4(color.rgb * color.a, color.a);
}
