// Shows the picture where the rule texture is darker than Rate, with a soft edge; Rate runs from 0 to 1.
#pragma default _Softness 0.1
uniform sampler2D _RuleTex;
uniform float Rate;
uniform float _Softness;

vec4 Shade() {
    float rule = texture(_RuleTex, v_uv).r;
    float shown = clamp((Rate * (1.0 + _Softness) - rule) / max(_Softness, 0.001), 0.0, 1.0);
    return MainTexel(v_uv) * v_color * shown;
}
