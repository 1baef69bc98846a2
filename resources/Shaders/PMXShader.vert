// Skins a model's vertices: the active vertex morphs move a vertex first, then up to four bones carry it.
// A vertex's colour holds its four bone slots and its tangent their weights; its second UV set holds the edge scale and
// its number among the vertices that morphs move, 0 for one that none moves.
layout(std140) uniform _BonePos { vec4 bonePositions[1024]; };
layout(std140) uniform _BoneRot { vec4 boneRotations[1024]; };
// Per active morph: its weight, and the texel at which its block starts.
uniform vec4 _VMorphs[16];
// The number of active morphs, and the morph texture's width and height.
uniform vec4 _VMorphsCount;
uniform highp sampler2D _VMorphTex;

out vec3 v_normal;

// For a unit quaternion this is the rotation. A slot that no bone fills holds zeros, and then the point stays put.
vec3 Rotate(vec4 q, vec3 v) {
    return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v);
}

vec3 Morphed() {
    vec3 position = a_position;
    int number = int(a_uv2.y + 0.5);
    int width = max(int(_VMorphsCount.y + 0.5), 1);
    int count = number == 0 ? 0 : int(_VMorphsCount.x + 0.5);
    for (int k = 0; k < 16 && k < count; ++k) {
        int texel = int(_VMorphs[k].y + 0.5) + number;
        position += _VMorphs[k].x * texelFetch(_VMorphTex, ivec2(texel % width, texel / width), 0).xyz;
    }
    return position;
}

void main() {
    vec3 rest = Morphed();
    vec3 position = vec3(0.0);
    vec3 normal = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        vec4 rotation = boneRotations[int(a_color[i] + 0.5)];
        position += a_tangent[i] * (Rotate(rotation, rest) + bonePositions[int(a_color[i] + 0.5)].xyz);
        normal += a_tangent[i] * Rotate(rotation, a_normal);
    }
    gl_Position = u_viewProjection * (u_model * vec4(position, 1.0));
    v_normal = mat3(u_model) * normal;
    v_uv = a_uv;
    v_color = Premultiply(u_color);
    v_dark = vec3(0.0);
}
