// The plain look of DragonBones figures, whose pages are drawn like interface art.
#pragma keeps_alpha

vec4 Shade() {
    return MainTexel(v_uv) * v_color;
}
