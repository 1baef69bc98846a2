#pragma keeps_alpha

vec4 Shade() {
    return MainTexel(v_uv) * v_color;
}
