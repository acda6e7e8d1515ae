#pragma once

// The pieces every effect text shares, as string literals: the prologue,
// the quantisation steps and the colouring stage. An effect file
// writes
//
//     EFFECT_PROLOGUE(nl)  <its field stage>  <one QUANTISE_... step>
//     EFFECT_COLOURING_STAGE(nl, <the effect's parameters>)
//
// one after another, so that adjacent-literal concatenation composes the
// finished text at compile time. Every parameter is itself a string literal.
// nl is the separator put after each statement: "" for a text written on one
// line, "\n" for one written a statement per line.
//
// The texts are compiled as version 1.30, the first version of the shading
// language with the uint type; they stay in the compatibility language, so
// gl_FragColor is still the output.

#define EFFECT_VERSION_LINE "#version 130\n"

// Declarations in their fixed order: the uniforms a (effect time), b and c
// (surface width and height), the angle g of one step of a circle of 256
// steps, the index m, and main's five float intermediates. p, q, r, the
// checker bits and s are declared where they are first assigned.
#define EFFECT_PROLOGUE(nl)                                              \
    EFFECT_VERSION_LINE                                                  \
    "uniform float a;" nl "uniform float b;" nl "uniform float c;" nl    \
    "const float g=0.0245436926;" nl "uint m;" nl "void main(){" nl      \
    "float d,e,f,h,i;" nl

// Quantisation: the raw value i becomes the index m (0..255) and i the index
// as a float. Converting a negative value or not-a-number to uint is
// undefined in the shading language, so both are clamped to index 0 first,
// the dark colour.

// Floor-first: whole part of the raw value, then divided by the divisor.
#define QUANTISE_FLOOR_FIRST(divisor, nl)                                \
    "m=i>=0.?uint(floor(i)):0u;" nl "m=uint(float(m)/" divisor ");" nl   \
    EFFECT_WRAP_INDEX(nl)

// Floor-first with a whole divisor, written as an unsigned integer literal
// such as "5u": the division is done on unsigned integers, which for every
// quantised value below 2^24 drops the same fraction as the float quotient.
#define QUANTISE_FLOOR_FIRST_UNSIGNED(divisor, nl)                       \
    "m=i>=0.?uint(floor(i)):0u;" nl "m=m/" divisor ";" nl                \
    EFFECT_WRAP_INDEX(nl)

// Divide-first: the raw value divided by the divisor, then its whole part.
#define QUANTISE_DIVIDE_FIRST(divisor, nl)                               \
    "m=i>=0.?uint(floor(i/" divisor ")):0u;" nl EFFECT_WRAP_INDEX(nl)

// The cyclic index of 256 steps, and the index as a float for the palette.
#define EFFECT_WRAP_INDEX(nl) "m=uint(mod(float(m),256.));" nl "i=float(m);" nl

// The colouring stage after quantisation: fold at 128, radial weight r,
// scrolling two-level checker, palette (dark colour below folded index 4,
// the three-colour ramp below 100, white above) times the dither level.
// x and y are the pixel centre's window coordinates from gl_FragCoord.
//   dither_y_speed  multiplier of a in the checker's vertical offset
//   cell_x, cell_y  the checker's horizontal and vertical divisors
//   level_mixed     dither level when exactly one checker bit is 1
//   level_same      dither level when both bits are equal
//   dark, inner, left, right  vec4 expressions of the folded index i, r, q
#define EFFECT_COLOURING_STAGE(nl, dither_y_speed, cell_x, cell_y,                  \
                               level_mixed, level_same, dark, inner, left, right)   \
    "if(i>=128.)i=256.-i;" nl                                                       \
    "float r=p/188.;" nl                                                            \
    "int xlsb=int(floor(mod((gl_FragCoord.x+a*8.)/" cell_x ",2.)));" nl             \
    "int ylsb=int(floor(mod((gl_FragCoord.y+a*" dither_y_speed ")/" cell_y          \
    ",2.)));" nl                                                                    \
    "d=" level_mixed ";" nl                                                         \
    "if(xlsb+ylsb!=1)d=" level_same ";" nl                                          \
    "vec4 s;" nl                                                                    \
    "if(i<4.)s=" dark ";" nl                                                        \
    "else if(i<100.){h=gl_FragCoord.x/b;" nl                                        \
    "s=" inner "*(1.-r)+" left "*r*(1.-h)+" right "*r*h;}" nl                       \
    "else s=vec4(1.,1.,1.,1.);" nl                                                  \
    "gl_FragColor=s*d;" nl                                                          \
    "}"
