// The translation of the effect texts into GLSL ES 3.00, on small texts of
// the same dialect: what it converts, what it leaves alone because the types
// say so, and what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/web/glsl_es_translation.h"

namespace {

const std::string version_line = "#version 130\n";

// The translation without the fixed lines that replace the version line.
std::string translated_body(const std::string& body) {
    const std::string whole = glsl_es::translate(version_line + body).text;
    const std::string prologue = glsl_es::translate(version_line).text;
    EXPECT_EQ(whole.compare(0, prologue.size(), prologue), 0) << whole;
    return whole.substr(prologue.size());
}

TEST(GlslEsTranslation, StartsWithTheEsVersionHighPrecisionAndTheOutput) {
    const std::string prologue = glsl_es::translate(version_line).text;
    EXPECT_EQ(prologue.rfind("#version 300 es\nprecision highp float;\nprecision highp int;\n"
                             "out vec4 plasma_colour;\n",
                             0),
              0u)
        << prologue;
}

struct Rewrite {
    const char* text;
    const char* expected;
};

class RewritesByType : public testing::TestWithParam<Rewrite> {};

TEST_P(RewritesByType, ConvertsOnlyWhereAnIntMeetsAFloat) {
    EXPECT_EQ(translated_body(GetParam().text), GetParam().expected);
}

const Rewrite rewrites[] = {
    // An int literal meeting a float becomes the same float literal.
    {"uniform float a;float x=a*2+1;", "uniform float a;float x=a*2.0+1.0;"},
    {"float x=1;", "float x=1.0;"},
    {"float d,e=1,f;", "float d,e=1.0,f;"},
    {"uniform float b;float x=400*(gl_FragCoord.x/b);",
     "uniform float b;float x=400.0*(gl_FragCoord.x/b);"},
    // Any other int expression is converted as a whole, after its own int
    // arithmetic.
    {"int k=1;int j=k+2;float x=k+j*3;", "int k=1;int j=k+2;float x=float(k+j*3);"},
    {"int k=1;float x=k*2.;", "int k=1;float x=float(k)*2.;"},
    {"float x=-2*3.;", "float x=float(-2)*3.;"},
    {"uniform float a;float x=2.*a+a*0.25;", "uniform float a;float x=2.*a+a*0.25;"},
    // Integer and unsigned arithmetic and comparisons stay as written.
    {"int k=1;float x;void main(){if(k+k!=1)x=.9;}", "int k=1;float x;void main(){if(k+k!=1)x=.9;}"},
    {"uint m;void main(){m=m/5u;}", "uint m;void main(){m=plasma_divided(m,5u,0.20000000298023224);}"},
    {"float i;uint m;void main(){m=i>=0.?uint(floor(i)):0u;}",
     "float i;uint m;void main(){m=i>=0.?uint(floor(i)):0u;}"},
    {"uint m;float i;void main(){i=float(m);m=uint(mod(float(m),256.));}",
     "uint m;float i;void main(){i=float(m);m=uint(plasma_mod(float(m),256.,0.00390625));}"},
    // Both choices of a condition, arguments of the built-ins, comparisons.
    {"float i;void main(){i=i>0.?1:i;}", "float i;void main(){i=i>0.?1.0:i;}"},
    {"float x=sqrt(2)+clamp(x,0,1);", "float x=sqrt(2.0)+clamp(x,0.0,1.0);"},
    {"float x;void main(){if(x<4)x=2;}", "float x;void main(){if(x<4.0)x=2.0;}"},
    // sin, cos and tan become the exact versions; constructors take ints.
    {"float x=sin(1.)*cos(2)+tan(x);", "float x=plasma_sin(1.)*plasma_cos(2.0)+plasma_tan(x);"},
    {"void main(){gl_FragColor=vec4(1,0,0,1)*2;}",
     "void main(){plasma_colour=vec4(1,0,0,1)*2.0;}"},
    // Blocks, else branches and line breaks as written.
    {"float i;vec4 s;\nvoid main(){\nif(i<4.)s=vec4(0.);\nelse if(i<100.){i=i/2;\ns=vec4(i);}\n"
     "else s=vec4(1.,1.,1.,1.)*(1-i);\n}\n",
     "float i;vec4 s;\nvoid main(){\nif(i<4.)s=vec4(0.);\nelse if(i<100.){i=i/2.0;\ns=vec4(i);}\n"
     "else s=vec4(1.,1.,1.,1.)*(1.0-i);\n}\n"},
};

INSTANTIATE_TEST_SUITE_P(Snippets, RewritesByType, testing::ValuesIn(rewrites));

class RewritesForExactness : public testing::TestWithParam<Rewrite> {};

TEST_P(RewritesForExactness, MakesExactWhatAPictureFollowsBitForBit) {
    EXPECT_EQ(translated_body(GetParam().text), GetParam().expected);
}

const Rewrite exact_rewrites[] = {
    // A quotient the same for every pixel by a power of two: a product
    // with the exact reciprocal (the others below).
    {"uniform float a;float x=a/2;", "uniform float a;float x=a*0.5;"},
    // A quotient a step function reads: floor, mod's first argument, a
    // conversion to an integer, also through parentheses.
    // By a constant, with its reciprocal and its two halves of 12 bits.
    {"float i;float x=floor(i/5.5);",
     "float i;float x=floor(plasma_quotient(i,5.5,0.18181818723678589,5.5));"},
    {"float i;uint m=uint(i/1.8);",
     "float i;uint m=uint(plasma_quotient(i,1.8,0.55555558204650879,1.7998046875,"
     "0.00019526481628417969));"},
    {"float i;int k=int((i/3.));",
     "float i;int k=int(plasma_quotient(i,3.,0.3333333432674408,3.0));"},
    // By another value, the division in integers.
    {"uniform float b;float i;int k=int(i/b);",
     "uniform float b;float i;int k=int(plasma_quotient(i,b));"},
    {"float i;float x=mod((i+1.)/1.5,2.);",
     "float i;float x=plasma_mod(plasma_quotient((i+1.),1.5,0.66666668653488159,1.5),2.,0.5);"},
    // mod by a power of two, with the exact reciprocal.
    {"float i;float x=mod(i,8);", "float i;float x=plasma_mod(i,8.0,0.125);"},
    {"float i;float x=floor(i/4.);", "float i;float x=floor(i*0.25);"},
    // Quotients nothing steps on stay as written.
    {"float i;float x=i/1.5+floor(i)/3.+sin(i/1.8);",
     "float i;float x=i/1.5+floor(i)/3.+plasma_sin(i/1.8);"},
    {"float i;float x=floor(i/3.+1.);", "float i;float x=floor(i/3.+1.);"},
    // A uniform times a whole number of two bits: two exact products, which
    // no fused multiply-add can round differently.
    {"uniform float a;float x=gl_FragCoord.y+a*7.;",
     "uniform float a;float x=gl_FragCoord.y+(a*8.0-a);"},
    {"uniform float a;float x=a*6.+a*8.;", "uniform float a;float x=(a*4.0+a*2.0)+a*8.;"},
    {"float x=-2*3.;", "float x=float(-2)*3.;"},
    {"uniform float a;float x=2.*a+a*0.25;", "uniform float a;float x=2.*a+a*0.25;"},
};

INSTANTIATE_TEST_SUITE_P(Snippets, RewritesForExactness, testing::ValuesIn(exact_rewrites));

struct FrameValues {
    const char* text;
    const char* expected;
    std::vector<std::string> scripts;  // of plasma_frame0, 1, ...
};

class ComputedOnceAFrame : public testing::TestWithParam<FrameValues> {};

// A quotient the same for every pixel becomes a uniform declared after the
// prologue, with a script that rounds each operation to single precision
// as the text would; the text reads the uniform in its place.
TEST_P(ComputedOnceAFrame, QuotientsTheSameForEveryPixel) {
    const glsl_es::Translation translation =
        glsl_es::translate(version_line + GetParam().text);
    std::string declarations;
    for (size_t n = 0; n < GetParam().scripts.size(); ++n)
        declarations += "uniform float plasma_frame" + std::to_string(n) + ";\n";
    EXPECT_EQ(translated_body(GetParam().text), declarations + GetParam().expected);
    ASSERT_EQ(translation.frame_values.size(), GetParam().scripts.size());
    for (size_t n = 0; n < GetParam().scripts.size(); ++n) {
        EXPECT_EQ(translation.frame_values[n].name, "plasma_frame" + std::to_string(n));
        EXPECT_EQ(translation.frame_values[n].script, GetParam().scripts[n]);
    }
}

const FrameValues frame_values[] = {
    {"uniform float a;float x=a/60.+a/200;", "uniform float a;float x=plasma_frame0+plasma_frame1;",
     {"Math.fround(u.a/Math.fround(60))", "Math.fround(u.a/Math.fround(200))"}},
    // Through parentheses, signs, constants and the other uniforms; a
    // product of the effect time keeps its exact form in the text.
    {"uniform float a;uniform float b;const float g=0.5;float x=(-a*3.+b)/(g+1.5);",
     "uniform float a;uniform float b;const float g=0.5;float x=plasma_frame0;",
     {"Math.fround((Math.fround(Math.fround((-u.a)*Math.fround(3))+u.b))/"
      "(Math.fround(Math.fround(0.5)+Math.fround(1.5))))"}},
    // Read by a step function, the same: one value a frame.
    {"uniform float a;float x=floor(a/3.);", "uniform float a;float x=floor(plasma_frame0);",
     {"Math.fround(u.a/Math.fround(3))"}},
    // A pixel's own quotient stays in the text; a quotient of a call, which
    // the script does not compute, takes the exact quotient.
    {"uniform float a;float x=floor(gl_FragCoord.x/3.)+sqrt(a)/3.;",
     "uniform float a;float x=floor(plasma_quotient(gl_FragCoord.x,3.,0.3333333432674408,3.0))+"
     "plasma_quotient(sqrt(a),3.,0.3333333432674408,3.0);",
     {}},
};

INSTANTIATE_TEST_SUITE_P(Snippets, ComputedOnceAFrame, testing::ValuesIn(frame_values));

// A dialect older than uint (as Cogl's): of the exact rewrites it takes
// those plain float arithmetic can write, and leaves as written, without
// refusing, what only the integer quotient could make exact.
const glsl_es::ShadingDialect float_forms_dialect{
    "", "gl_FragColor", "gl_FragCoord", false, true, glsl_es::ExactRewrites::float_forms};

class RewritesInFloatsOnly : public testing::TestWithParam<Rewrite> {};

TEST_P(RewritesInFloatsOnly, TakesTheExactFormsThatNeedNoUnsigned) {
    EXPECT_EQ(glsl_es::translate(version_line + GetParam().text, float_forms_dialect).text,
              GetParam().expected);
}

const Rewrite float_form_rewrites[] = {
    {"uniform float a;float x=a/2+a/60.;", "uniform float a;float x=a*0.5+a/60.;"},
    {"float i;uint m=uint(i/5.75)+uint(i/4.);", "float i;int m=int(i/5.75)+int(i*0.25);"},
    {"float i;float x=mod(i,8)+mod(i/1.5,2.);",
     "float i;float x=plasma_mod(i,8.0,0.125)+plasma_mod(i/1.5,2.,0.5);"},
    {"float i;float x=mod(i,3.);", "float i;float x=mod(i,3.);"},
    {"uniform float a;float x=gl_FragCoord.y+a*7.;",
     "uniform float a;float x=gl_FragCoord.y+(a*8.0-a);"},
    {"uniform float a;const float g=3.;float x=a*11.+a*g;",
     "uniform float a;const float g=3.;float x=a*11.+a*g;"},
};

INSTANTIATE_TEST_SUITE_P(Snippets, RewritesInFloatsOnly, testing::ValuesIn(float_form_rewrites));

struct Refusal {
    const char* what;
    const char* text;
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.what; }

class RefusesWhatItDoesNotKnow : public testing::TestWithParam<Refusal> {};

TEST_P(RefusesWhatItDoesNotKnow, Throws) {
    EXPECT_THROW(glsl_es::translate(GetParam().text), glsl_es::TranslationError) << GetParam().text;
}

const Refusal refusals[] = {
    {"another version", "#version 120\nfloat x;"},
    {"a second preprocessor line", "#version 130\n#define X 1\nfloat x=X;"},
    {"a compound assignment", "#version 130\nfloat x;void main(){x+=1.;}"},
    {"an unsigned meeting a float", "#version 130\nuint m;float x=m*2.;"},
    {"an unsigned meeting an int", "#version 130\nuint m;int k;void main(){m=m+k;}"},
    {"a float given to an int", "#version 130\nint k=1.5;"},
    {"an exponent", "#version 130\nfloat x=1e3;"},
    {"a hexadecimal number", "#version 130\nint k=0x10;"},
    {"an octal number", "#version 130\nint k=010;"},
    {"an unknown function", "#version 130\nfloat x=pow(2.,3.);"},
    {"a second declaration", "#version 130\nfloat x;float x;"},
    {"a name of the translation's own", "#version 130\nfloat plasma_colour;"},
    {"a swizzle of two components", "#version 130\nvec4 v;float x=v.xy;"},
    {"an unclosed parenthesis", "#version 130\nfloat x=(1.;"},
    {"an unknown type", "#version 130\nbool b;"},
    {"an undeclared name", "#version 130\nfloat x;void main(){x=y;}"},
    {"a logical operator", "#version 130\nfloat x;void main(){if(x>1.&&x<2.)x=1.;}"},
    {"a condition that is a float", "#version 130\nfloat x;void main(){if(x)x=1.;}"},
    {"a comparison used as a number", "#version 130\nfloat x;void main(){x=(x<1.)*2.;}"},
    {"a wrong number of arguments", "#version 130\nfloat x=mod(1.);"},
    {"an unclosed block", "#version 130\nvoid main(){float x;"},
    {"a remainder by other than a power of two", "#version 130\nfloat x;float y=mod(x,3.);"},
    {"a uniform times a number of more than two bits", "#version 130\nuniform float a;float x=a*11.;"},
    {"a uniform times a constant", "#version 130\nuniform float a;const float g=3.;float x=a*g;"},
};

INSTANTIATE_TEST_SUITE_P(Snippets, RefusesWhatItDoesNotKnow, testing::ValuesIn(refusals),
                         [](const auto& info) {
                             std::string name;
                             for (const char* ch = info.param.what; *ch; ++ch)
                                 name += std::isalnum(static_cast<unsigned char>(*ch)) ? *ch : '_';
                             return name;
                         });

}  // namespace
