// Skinned models: a lit, textured colour, shaded further by a toon ramp and a sphere map. See PMXShader.vert.
#pragma depth
#pragma cull back
#pragma default _DiffuseColor 1 1 1 1
#pragma default _AmbientColor 0 0 0 1
#pragma default _SpecularColor 0 0 0 1

uniform vec4 _DiffuseColor;
// Its w is the power of the highlight.
uniform vec4 _SpecularColor;
uniform vec4 _AmbientColor;
// x: the sphere map multiplies; y: it adds.
uniform vec4 _EnvMode;
uniform sampler2D _ToonTex;
uniform sampler2D _EnvTex;

in vec3 v_normal;

// One light, from in front of the model, above and to its right.
const vec3 TO_LIGHT = vec3(-0.26, 0.52, -0.81);
const vec3 LIGHT = vec3(0.6);
const vec3 TO_VIEWER = vec3(0.0, 0.0, -1.0);

vec4 Shade() {
    float size = length(v_normal);
    vec3 normal = size > 0.0001 ? v_normal / size : TO_VIEWER;
    vec4 texel = texture(_MainTex, v_uv);
    vec3 color = clamp(_AmbientColor.rgb + _DiffuseColor.rgb * LIGHT, 0.0, 1.0) * texel.rgb;
    vec3 sphere = texture(_EnvTex, normal.xy * vec2(0.5, -0.5) + 0.5).rgb;
    color = color * mix(vec3(1.0), sphere, _EnvMode.x) + sphere * _EnvMode.y;
    // The ramp's top row is the lit side.
    color *= texture(_ToonTex, vec2(0.5, 0.5 + 0.5 * dot(normal, TO_LIGHT))).rgb;
    vec3 halfway = normalize(TO_LIGHT + TO_VIEWER);
    color += _SpecularColor.rgb * pow(max(dot(normal, halfway), 0.0), max(_SpecularColor.w, 1.0));
    float alpha = _DiffuseColor.a * texel.a * v_color.a;
    return vec4(min(color, 1.0) * v_color.rgb * alpha, alpha);
}
