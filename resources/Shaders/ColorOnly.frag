// The texture's outline, filled with the colour.
vec4 Shade() {
    return MainTexel(v_uv).a * v_color;
}
