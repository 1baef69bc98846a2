// One direction of a nine-tap Gaussian; filtering reads two taps at a time.
uniform vec2 _Step;

vec4 Pair(float distance) {
    return texture(_MainTex, v_uv + _Step * distance) + texture(_MainTex, v_uv - _Step * distance);
}

vec4 Shade() {
    return texture(_MainTex, v_uv) * 0.227027 + Pair(1.384615) * 0.316216 + Pair(3.230769) * 0.070270;
}
