// Per-pixel lighting: hands the eye-space position and normal, the texture
// coordinates and the shadow-map coordinates on to the fragment shader.
#version 110

uniform mat4 EyeToLight;

varying vec3 eyePosition;
varying vec3 eyeNormal;
varying vec4 shadowCoord;

void main()
{
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    eyePosition = eye.xyz;
    eyeNormal = gl_NormalMatrix * gl_Normal;
    shadowCoord = EyeToLight * eye;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
