// Lights a picture up as a winner: deeper colours, brighter, and a touch of warm light, so it stands out from its
// neighbours instead of fading towards white.
#pragma default _Glow 1 0.86 0.55 0.55
uniform vec4 _Glow;

vec4 Shade() {
    vec4 texel = MainTexel(v_uv);
    float strength = _Glow.a;
    vec3 rich = mix(vec3(Luminance(texel.rgb)), texel.rgb, 1.0 + 0.6 * strength);
    vec3 lit = rich * (1.0 + 0.45 * strength) + _Glow.rgb * texel.a * 0.12 * strength;
    return vec4(clamp(lit, 0.0, texel.a), texel.a) * v_color;
}
