// For figures: the texture's white takes the vertex colour and its black the dark colour.
vec4 Shade() {
    vec4 texel = MainTexel(v_uv);
    return texel * v_color + vec4((texel.a - texel.rgb) * v_dark, 0.0);
}
