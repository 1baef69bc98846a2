// Stands before every fragment stage. A shader defines Shade(), which gives a colour multiplied by its alpha.
precision highp float;
precision highp int;
precision highp sampler2D;

in vec2 v_uv;
in vec4 v_color;
in vec3 v_dark;
out vec4 o_color;

uniform sampler2D _MainTex;
uniform float u_premultiplied;

// The main texture, multiplied by its alpha. The bias prefers the sharper of two mip levels.
vec4 MainTexel(vec2 uv) {
    vec4 texel = texture(_MainTex, uv, -0.4);
    return vec4(texel.rgb * max(texel.a, u_premultiplied), texel.a);
}

float Luminance(vec3 color) {
    return dot(color, vec3(0.299, 0.587, 0.114));
}

#ifdef MASKED
uniform sampler2D u_mask;
// The mask's nine slices: outer and inner rectangle in pixels, then the same two in the texture.
uniform vec4 u_maskShape[4];

vec2 Progress(vec2 from, vec2 to) {
    return clamp((gl_FragCoord.xy - from) / max(to - from, 0.001), 0.0, 1.0);
}

float MaskAlpha() {
    vec4 outer = u_maskShape[0], inner = u_maskShape[1], outerUv = u_maskShape[2], innerUv = u_maskShape[3];
    vec2 uv = outerUv.xy + (innerUv.xy - outerUv.xy) * Progress(outer.xy, inner.xy) +
              (innerUv.zw - innerUv.xy) * Progress(inner.xy, inner.zw) +
              (outerUv.zw - innerUv.zw) * Progress(inner.zw, outer.zw);
    return textureLod(u_mask, uv, 0.0).a;
}
#endif

vec4 Shade();

void main() {
    o_color = Shade();
#ifdef MASKED
    o_color *= MaskAlpha();
#endif
}
