#pragma once

// The ripple text's own pieces as string literals, shared by both editions:
// its field and its colouring parameters.

// The field: pixel to raw value i, with the distance p from the centre point
// (200, 160) of the 400 by 320 virtual frame and the ratio q of the virtual y
// to p, which the colouring stage reads too. nl as in shared_text.h.
// Products run from left to right exactly as written; integer literals stand
// for the same float values.
#define RIPPLE_FIELD(nl)                                                   \
    "e=400*(gl_FragCoord.x/b);" nl                                         \
    "f=320*(gl_FragCoord.y/c);" nl                                         \
    "float p=sqrt((200-e)*(200-e)+(160-f)*(160-f));" nl                    \
    "float q=f/p;" nl                                                      \
    "e=p*cos(q)+a/2;" nl                                                   \
    "f=p*sin(q)+a/2;" nl                                                   \
    "d=sin((e-1)*g)*176+sin((e-1)*g)*124;" nl                              \
    "d=d+p;" nl                                                            \
    "h=((f+d*2)-a/2)*g;" nl                                                \
    "i=cos(h+p/1.4)*(f+e-a)+cos(q*g*2)*(p+h/3);" nl                        \
    "h=sin(f*g)*144-sin(e*g)*212*gl_FragCoord.x/b;" nl                     \
    "h=(h/2+(f-e)*q+p+i/6.2)*g;" nl                                        \
    "i=i+sin(h*2.5)*194*sin(q-(p*3.5)*g);" nl                              \
    "i=i+tan(p*g+h)*134*cos(p*g+h);" nl

// The ripple colouring parameters: checker rows move down 4 pixels per unit
// of effect time; the dark colour glows green near the centre point.
#define RIPPLE_COLOURING_STAGE(nl)                                         \
    EFFECT_COLOURING_STAGE(nl, "4.", "1.5", "1.8", "1.2", ".9",            \
                           "vec4(0.,clamp(q/80.,0.,.10),0.,1.)",           \
                           "vec4(i/64.+r/8.,i/160.,i/128.,1.)",            \
                           "vec4(i/112.,i/64.,i/64.+r/16.,1.)",            \
                           "vec4(i/128.+r/14.,i/96.,i/64.,1.)")
