// Lifts a picture towards a warm light.
#pragma default _Glow 1 0.86 0.55 0.55
uniform vec4 _Glow;

vec4 Shade() {
    vec4 texel = MainTexel(v_uv);
    return vec4(texel.rgb + (texel.a - texel.rgb) * _Glow.rgb * _Glow.a, texel.a) * v_color;
}
