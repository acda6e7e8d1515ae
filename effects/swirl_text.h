#pragma once

// The swirl text's own pieces as string literals, shared by both editions:
// its field and its colouring parameters.

// The field, like the ripple field, but its polar map turns with effect time
// (angles q*p/47 + a/200 and q + a/60) and step 12 divides by 100.
// doubled_sum is field step 9's sum of f and twice d: "f+d*2" in the first
// edition, "f+d+d" in the second, which rounds differently.
// nl as in shared_text.h.
#define SWIRL_FIELD(nl, doubled_sum)                                       \
    "e=400*(gl_FragCoord.x/b);" nl                                         \
    "f=320*(gl_FragCoord.y/c);" nl                                         \
    "float p=sqrt((200-e)*(200-e)+(160-f)*(160-f));" nl                    \
    "float q=f/p;" nl                                                      \
    "e=p*cos(q*p/47+a/200)+a/2;" nl                                        \
    "f=p*sin(q+a/60)+a/2;" nl                                              \
    "d=sin((e-1)*g)*150+sin((e-1)*g*2)*150;" nl                            \
    "d=d+p;" nl                                                            \
    "h=((" doubled_sum ")-a/2)*g;" nl                                      \
    "i=cos(h+p/1.4)*(f+e-a)+cos(q*g*2)*(p+h/3);" nl                        \
    "h=cos(f*g)*144-cos(e*g)*212*gl_FragCoord.x/b;" nl                     \
    "h=(h/2+(f-e)*q+p+i/6.2)/100;" nl                                      \
    "i=i+sin(h*2.5)*194*sin(q-(p*3.5)*g);" nl                              \
    "i=i+tan(p*g+h)*134*cos(p*g+h);" nl

// The swirl colouring parameters: checker rows move down 7 pixels per unit
// of effect time; the dark colour is plain black.
#define SWIRL_COLOURING_STAGE(nl)                                          \
    EFFECT_COLOURING_STAGE(nl, "7.", "1.5", "1.8", "1.2", ".9",            \
                           "vec4(0.,0.,0.,1.)",                            \
                           "vec4(i/64.+r/8.,i/256.,i/112.,1.)",            \
                           "vec4(i/112.,i/64.,i/64.+r/16.,1.)",            \
                           "vec4(i/128.+r/14.,i/64.,i/112.,1.)")
