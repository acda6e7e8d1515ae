#pragma once

// sin, cos and tan for the translated texts, in GLSL ES 3.00, to within about
// one unit in the last place of single precision, as the model and the
// desktop drivers compute them, for every argument below 2.1e8 in
// magnitude. WebGL promises far less for its own built-ins: its software
// renderer's sin and cos are off by up to 2e-4, which the texts' chains of
// products (raw values in the hundreds) turn into whole index steps on a few
// percent of the pixels. The texts take sines of the effect time scaled by
// up to 0.123 (arcs' e*g*5), so after a year of running (effect time 9.5e8
// at speed 30) arguments reach 1e8.
//
// The argument x is reduced by a multiple of pi/2, n+k quarter turns, in
// two steps:
//   - n, a multiple of 4096 below 2^27 (15 significant bits), takes x to
//     within about 3300 of a multiple of pi/2; n times each of pi/2's first
//     three pieces of 8 and 9 bits is exact, and so is each difference
//     (the running remainder has as few fractional bits as its terms);
//   - k, below 2^12, takes the rest to [-pi/4, pi/4]; k times each of pi/2's
//     first two pieces of 8 and 11 bits is exact, and the remainder y-k*C1
//     and n's third product nearly cancel, so their difference is exact too;
//   - what is left, n and k times the rest of pi/2 (below 2.4e-7 a quarter
//     turn), is under 0.01 and rounds by at most about 1e-9.
// Every rounded product is one that no fused multiply-add can change in
// more than its last bits, and no division is left to the compiler; above
// 2.1e8 n has more than 15 bits and the reduction loses accuracy. On the
// reduced argument r sin and cos are the usual single-precision minimax
// polynomials, both written as t+t*z*p(z) with z=r*r (t=r for sin, 1 for
// cos) so that one evaluation serves either: k's quadrant (n's is always 0)
// picks the polynomial's coefficients and its sign, and sin and cos cost one
// polynomial each rather than both. Each name starts with plasma_, which no
// text uses.
namespace glsl_es {

inline constexpr const char* exact_trigonometry =
    "float plasma_turns(float x,out int quadrant){\n"
    "float n=floor(x*0.00015542474284302443+0.5)*4096.0;\n"
    "float y=(x-n*1.5703125)-n*0.00048351287841796875;\n"
    "float t=n*3.13855707645416259765625e-7;\n"
    "float k=floor((y-t)*0.63661974668502808+0.5);\n"
    "float w=((y-k*1.5703125)-t)-k*0.0004837512969970703125;\n"
    "quadrant=int(k)&3;\n"
    "return w-(n*6.0771006282767104e-11+k*7.5497901264043321e-8);\n"
    "}\n"
    "float plasma_wave(float r,int quadrant){\n"
    "bool odd=(quadrant&1)==1;\n"
    "float z=r*r,t=odd?1.0:r;\n"
    "float p=(odd?-0.5:-1.6666654611e-1)+z*((odd?4.166664568298827e-2:8.3321608736e-3)+"
    "z*((odd?-1.388731625493765e-3:-1.9515295891e-4)+z*(odd?2.443315711809948e-5:0.0)));\n"
    "float v=t+t*z*p;\n"
    "return quadrant>=2?-v:v;\n"
    "}\n"
    "float plasma_sin(float x){int q;float r=plasma_turns(x,q);return plasma_wave(r,q);}\n"
    "float plasma_cos(float x){int q;float r=plasma_turns(x,q);return plasma_wave(r,(q+1)&3);}\n"
    "float plasma_tan(float x){int q;float r=plasma_turns(x,q);"
    "return plasma_wave(r,q)/plasma_wave(r,(q+1)&3);}\n";

}  // namespace glsl_es
