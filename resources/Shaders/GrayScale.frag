#pragma keeps_alpha

vec4 Shade() {
    vec4 texel = MainTexel(v_uv);
    return vec4(vec3(Luminance(texel.rgb)), texel.a) * v_color;
}
