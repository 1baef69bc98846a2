#pragma keeps_alpha

vec4 Shade() {
    vec4 texel = MainTexel(v_uv);
    vec3 toned = Luminance(texel.rgb) * vec3(1.16, 0.96, 0.70);
    return vec4(min(toned, texel.a), texel.a) * v_color;
}
