// The plain look of DragonBones figures, whose pages are drawn like interface art. A slot's colour transform multiplies
// through the vertex colour, then adds its offset within what the texel covers.
#pragma keeps_alpha

uniform vec4 _ColorOffset;

vec4 Shade() {
    vec4 shaded = MainTexel(v_uv) * v_color;
    if (_ColorOffset == vec4(0.0)) {
        return shaded;
    }
    vec3 straight = shaded.a > 0.0 ? shaded.rgb / shaded.a : vec3(0.0);
    float coverage = MainTexel(v_uv).a;
    float alpha = clamp(shaded.a + _ColorOffset.a * coverage, 0.0, 1.0);
    return vec4(clamp(straight + _ColorOffset.rgb, 0.0, 1.0) * alpha, alpha);
}
