// The texture repeated and moving. _Perspective narrows it towards the top, left, bottom and right edge.
#pragma keeps_alpha
#pragma default _Scale 1 1
#pragma default _Perspective 1 1 1 1
uniform vec2 _Offset;
uniform vec2 _Scale;
uniform vec4 _Perspective;

vec4 Shade() {
    vec2 width = vec2(mix(_Perspective.z, _Perspective.x, v_uv.y), mix(_Perspective.y, _Perspective.w, v_uv.x));
    vec2 uv = (v_uv - 0.5) / max(width, 0.001) + 0.5;
    // Textures are clamped, so the repeating is done here.
    return MainTexel(fract(uv * _Scale + _Offset)) * v_color;
}
