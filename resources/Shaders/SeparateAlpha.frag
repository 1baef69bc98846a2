// A video frame with its colour in the upper half and its opacity, as grey, in the lower half.
vec4 Shade() {
    float margin = 0.5 / float(textureSize(_MainTex, 0).y);
    vec2 uv = vec2(v_uv.x, clamp(v_uv.y * 0.5, margin, 0.5 - margin));
    return vec4(texture(_MainTex, uv + vec2(0.0, 0.5)).rgb, 1.0) * texture(_MainTex, uv).g * v_color;
}
