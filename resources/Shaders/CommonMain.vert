// The vertex stage of every shader that has none of its own.
void main() {
    gl_Position = u_viewProjection * (u_model * vec4(a_position, 1.0));
    v_uv = a_uv;
    v_color = Premultiply(a_color * u_color);
    v_dark = a_dark.rgb * v_color.a;
}
