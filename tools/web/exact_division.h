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
// A quotient by a constant y, the texts' cells and quantisation steps, is
// cheaper: plasma_quotient(x,y,inverse,high,low), with the constant's
// reciprocal rounded and y cut into two halves of 12 bits, all four written
// by the translation (plasma_quotient(x,y,inverse,high) for a constant of
// at most 12 bits, whose low half is 0). The estimate k=|x|*inverse is within a unit in the last
// place of the quotient (two roundings of 2^-24); the remainder |x|-k*y is
// exact, as the sum of k's and y's halves' four products (12 by 12 bits,
// each exact) taken from |x| largest first, each difference exact since it
// nearly cancels; one step of k by a unit up or down where the remainder is
// more than half a unit's worth of y gives the correctly rounded quotient
// (no quotient of two single-precision numbers lies halfway). Only products
// that are exact meet a sum, so a fused multiply-add rounds them the same,
// and there is no division for a licence to change; the licence check
// (web.LicenceCheck) finds it equal to the correctly rounded quotient for
// every dividend of two whole binades, under either, for each constant the
// texts divide by (the rounding depends on the dividend's significand only),
// and for dividends of any sign between 1e-30 and 1e30 in magnitude. A
// dividend of 0 gives 0; one below 1e-30, where the products lose bits,
// may be a unit off, as may one above 1e30.
//
// The translation writes plasma_quotient(x,y) for the divisions whose
// rounding a whole picture follows bit for bit (glsl_es_translation.h), the
// five-argument form where y is a constant, and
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
    "}\n"
    "float plasma_rounded(float x,float y,float k,float r){\n"
    "float next=uintBitsToFloat(floatBitsToUint(k)+(r>0.?1u:4294967295u));\n"
    "if(abs(r)>0.5*abs(next-k)*y)k=next;\n"
    "return x<0.?-k:k;\n"
    "}\n"
    "float plasma_quotient(float x,float y,float inverse,float high,float low){\n"
    "float a=abs(x),k=a*inverse;\n"
    "float kh=uintBitsToFloat(floatBitsToUint(k)&4294963200u),kl=k-kh;\n"
    "return plasma_rounded(x,y,k,(((a-kh*high)-kh*low)-kl*high)-kl*low);\n"
    "}\n"
    "float plasma_quotient(float x,float y,float inverse,float high){\n"
    "float a=abs(x),k=a*inverse;\n"
    "float kh=uintBitsToFloat(floatBitsToUint(k)&4294963200u),kl=k-kh;\n"
    "return plasma_rounded(x,y,k,(a-kh*high)-kl*high);\n"
    "}\n";

// plasma_divided(m,d,inverse): the unsigned quotient m/d by a constant d of
// at least 2, inverse its reciprocal rounded, without an integer division,
// which many renderers (Chromium's among them) do one pixel at a time. The
// estimate from float(m)*inverse is within m*2^-22/d+1 of the quotient; the
// remainder it leaves, taken exactly in unsigned arithmetic (modulo 2^32,
// read as a signed number, which it fits), moves it to within one, and the
// remainder's sign and size settle the last step. Exact for every m (the
// licence check takes every m below 2^24 and spread ones up to 2^32).
inline constexpr const char* unsigned_quotient =
    "uint plasma_divided(uint m,uint d,float inverse){\n"
    "uint q=uint(float(m)*inverse);\n"
    "q=uint(int(q)+int(floor(float(int(m-q*d))*inverse)));\n"
    "int r=int(m-q*d);\n"
    "return r<0?q-1u:r>=int(d)?q+1u:q;\n"
    "}\n";

// plasma_mod alone, in plain float arithmetic: any version of the language
// can take it.
inline constexpr const char* exact_remainder =
    "float plasma_mod(float x,float y,float inverse){return x-y*floor(x*inverse);}\n";

}  // namespace glsl_es
