// The texture pushed about by a height map, each channel of which weights one displacement.
#pragma default _HTCTransform 0 0 1 1
uniform sampler2D _HeightTex;
uniform vec4 _HTCTransform;
uniform vec4 _OffsetRG;
uniform vec4 _OffsetBA;

vec4 Shade() {
    vec4 height = texture(_HeightTex, _HTCTransform.xy + v_uv * _HTCTransform.zw);
    vec2 shift = height.r * _OffsetRG.xy + height.g * _OffsetRG.zw + height.b * _OffsetBA.xy + height.a * _OffsetBA.zw;
    return MainTexel(v_uv - shift) * v_color;
}
