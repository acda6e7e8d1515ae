#pragma once

// A float quotient for the translated texts, in GLSL ES 3.00, rounded to
// nearest (ties to even) exactly as a correctly rounded single-precision
// division is, whatever the compiler may do with a '/': GLSL ES lets it
// divide by multiplying with the reciprocal, or to within 2.5 units in the
// last place, and most GPUs and software renderers do so. The quotient is a
// long division of the two 24-bit significands in unsigned integers (three
// rounds of 8 bits after the leading one), whose arithmetic is exact, and the
// result's bits are put together directly, so no float operation remains for
// a licence to act on. Operands that are zero, subnormal, infinite or not a
// number, and a quotient outside the normal range, take the ordinary division:
// no text divides such values where the rounding matters.
//
// The translation writes plasma_quotient(x,y) for the divisions whose
// rounding a whole picture follows bit for bit (glsl_es_translation.h).
namespace glsl_es {

inline constexpr const char* exact_division =
    "float plasma_quotient(float x,float y){\n"
    "uint xb=floatBitsToUint(x),yb=floatBitsToUint(y);\n"
    "uint xe=(xb>>23)&255u,ye=(yb>>23)&255u;\n"
    "if(xe==0u||xe==255u||ye==0u||ye==255u)return x/y;\n"
    "uint mx=(xb&8388607u)|8388608u,my=(yb&8388607u)|8388608u;\n"
    "int e=int(xe)-int(ye)+127;\n"
    "if(mx<my){mx=mx<<1;e=e-1;}\n"
    "uint r=mx-my,q=1u,t;\n"
    "r=r<<8;t=r/my;q=(q<<8)|t;r=r-t*my;\n"
    "r=r<<8;t=r/my;q=(q<<8)|t;r=r-t*my;\n"
    "r=r<<8;t=r/my;q=(q<<8)|t;r=r-t*my;\n"
    "uint n=q>>1;\n"
    "if((q&1u)==1u&&(r!=0u||(n&1u)==1u))n=n+1u;\n"
    "if(n==16777216u){n=8388608u;e=e+1;}\n"
    "if(e<=0||e>=255)return x/y;\n"
    "return uintBitsToFloat(((xb^yb)&2147483648u)|(uint(e)<<23)|(n&8388607u));\n"
    "}\n";

}  // namespace glsl_es
