// For Spine figures: the texture's white takes the slot's colour and its black the slot's dark colour.
vec4 Shade() {
    vec4 texel = MainTexel(v_uv);
    return texel * v_color + vec4((texel.a - texel.rgb) * v_dark, 0.0);
}
