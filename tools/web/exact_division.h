#pragma once

// A float quotient for the translated texts, in GLSL ES 3.00, rounded to
// nearest (ties to even) exactly as a correctly rounded single-precision
// division is, whatever the compiler may do with a '/': GLSL ES lets it
// divide by multiplying with the reciprocal, or to within 2.5 units in the
// last place, and most GPUs and software renderers do so. The quotient is a
// long division of the two 24-bit significands in unsigned integers, a
// leading bit and three digits of 8 bits, and the result's bits are put
// together directly. Each digit is first estimated in floats (any licence
// leaves the estimate within one of the digit), then set right by an exact
// integer product and comparison; integer divisions, which many renderers
// (Chromium's among them) do one lane at a time, would cost most of a
// frame. A dividend of zero or below the normal range gives zero of the
// quotient's sign; a divisor of zero, below the normal range, infinite or not
// a number, a dividend infinite or not a number, and a quotient outside the
// normal range take the ordinary division: no text divides such values where
// the rounding matters.
//
// The translation writes plasma_quotient(x,y) for the divisions whose
// rounding a whole picture follows bit for bit (glsl_es_translation.h), and
// plasma_mod(x,y,1/y) for mod(x,y) by a power of two y: the language's own
// x-y*floor(x/y) with the exact reciprocal, so that no division is left to
// the compiler's licence (every product in it is exact, so a fused
// multiply-add rounds it the same).
namespace glsl_es {

inline constexpr const char* exact_division =
    "uint plasma_digit(inout uint r,uint d,float inverse){\n"
    "r=r<<8;\n"
    "uint t=uint(float(r)*inverse),p=t*d;\n"
    "if(p>r){t=t-1u;p=p-d;}else if(r-p>=d){t=t+1u;p=p+d;}\n"
    "r=r-p;\n"
    "return t;\n"
    "}\n"
    "float plasma_quotient(float x,float y){\n"
    "uint xb=floatBitsToUint(x),yb=floatBitsToUint(y);\n"
    "uint xe=(xb>>23)&255u,ye=(yb>>23)&255u;\n"
    "if(xe==0u)return uintBitsToFloat((xb^yb)&2147483648u);\n"
    "if(xe==255u||ye==0u||ye==255u)return x/y;\n"
    "uint mx=(xb&8388607u)|8388608u,my=(yb&8388607u)|8388608u;\n"
    "int e=int(xe)-int(ye)+127;\n"
    "if(mx<my){mx=mx<<1;e=e-1;}\n"
    "float inverse=1.0/float(my);\n"
    "uint r=mx-my,q=1u;\n"
    "q=(q<<8)|plasma_digit(r,my,inverse);\n"
    "q=(q<<8)|plasma_digit(r,my,inverse);\n"
    "q=(q<<8)|plasma_digit(r,my,inverse);\n"
    "uint n=q>>1;\n"
    "if((q&1u)==1u&&(r!=0u||(n&1u)==1u))n=n+1u;\n"
    "if(n==16777216u){n=8388608u;e=e+1;}\n"
    "if(e<=0||e>=255)return x/y;\n"
    "return uintBitsToFloat(((xb^yb)&2147483648u)|(uint(e)<<23)|(n&8388607u));\n"
    "}\n";

// plasma_mod alone, in plain float arithmetic: any version of the language
// can take it.
inline constexpr const char* exact_remainder =
    "float plasma_mod(float x,float y,float inverse){return x-y*floor(x*inverse);}\n";

}  // namespace glsl_es
