#include "effects/catalogue.h"
#include "effects/shared_text.h"

// The arcs text: one line, floor-first quantisation with the whole divisor 5
// done on unsigned integers. Its 320 by 200 virtual frame has the centre point
// (160, 90); the whole effect time is added to the displaced position, so the
// raw value drifts downwards as the program runs.
const EffectRecord catalogue::arcs = {
    EFFECT_PROLOGUE("")
    "e=320*(gl_FragCoord.x/b);"
    "f=200*(gl_FragCoord.y/c);"
    "float p=sqrt((160-e)*(160-e)+(90-f)*(90-f));"
    "float q=f/p;"
    "e=p*f*cos(q)/640+a;"
    "f=p*sin(q/2)+a;"
    "d=sin((e-20)*g)*208+sin((e-1)*g*2)*124;"
    "d=d+p;"
    "h=((f+d*4)+e)*g;"
    "i=cos(h+p/3.1)*(f-e)*3-cos(q*g*2)*(p+h/3);"
    "h=sin(e*g)*226+sin(e*g*5)*142*gl_FragCoord.x/b;"
    "h=(h+f-e+i/2.2)*g*q;"
    "i=i+sin(h)*162+sin(h+h)*104*cos(h-(p*0.8)*g)*2.4;"
    QUANTISE_FLOOR_FIRST_UNSIGNED("5u", "")
    // Checker rows move down 4 pixels per unit of effect time in cells of
    // 2 by 2 pixels; the levels 1.0 and 1.25 only ever brighten.
    EFFECT_COLOURING_STAGE("", "4.", "2.", "2.", "1.0", "1.25",
                           "vec4(0.,clamp(q/80.,0.,.10),0.,1.)",
                           "vec4(i/64.+r/12.,i/128.,i/64.,1.)",
                           "vec4(i/64.+r/12.,i/64.,i/64.,1.)",
                           "vec4(i/128.+r/10.,i/96.,i/64.,1.)"),
    25};
