// Copies texels one for one, unfiltered and unblended, for reading a texture back.
uniform vec2 _Origin;

vec4 Shade() {
    return texelFetch(_MainTex, ivec2(gl_FragCoord.xy + _Origin), 0);
}
