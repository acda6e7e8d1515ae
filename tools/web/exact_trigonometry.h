#pragma once

// sin, cos and tan for the translated texts, in GLSL ES 3.00, to within about
// one unit in the last place of single precision, as the model and the
// desktop drivers compute them. WebGL promises far less for its own
// built-ins: its software renderer's sin and cos are off by up to 2e-4, which
// the texts' chains of products (raw values in the hundreds) turn into whole
// index steps on a few percent of the pixels.
//
// The argument is reduced by the nearest multiple k of pi/2 in three steps
// whose constants have so few bits that each product with k is exact for
// |k| < 2^16 (|x| up to about 100000); on [-pi/4, pi/4] sin and cos are the
// usual single-precision minimax polynomials; k's quadrant picks and signs
// them. Each name starts with plasma_, which no text uses.
namespace glsl_es {

inline constexpr const char* exact_trigonometry =
    "vec2 plasma_sincos(float x){\n"
    "float k=floor(x*0.636619772+0.5);\n"
    "float r=((x-k*1.5703125)-k*4.837512969970703125e-4)-k*7.54978995489188216e-8;\n"
    "float z=r*r;\n"
    "float s=r+r*z*(-1.6666654611e-1+z*(8.3321608736e-3+z*-1.9515295891e-4));\n"
    "float c=1.0-0.5*z+z*z*(4.166664568298827e-2+z*(-1.388731625493765e-3+z*2.443315711809948e-5));\n"
    "int quadrant=int(k-4.0*floor(k*0.25));\n"
    "return quadrant==0?vec2(s,c):quadrant==1?vec2(c,-s):quadrant==2?vec2(-s,-c):vec2(-c,s);\n"
    "}\n"
    "float plasma_sin(float x){return plasma_sincos(x).x;}\n"
    "float plasma_cos(float x){return plasma_sincos(x).y;}\n"
    "float plasma_tan(float x){vec2 v=plasma_sincos(x);return v.x/v.y;}\n";

}  // namespace glsl_es
