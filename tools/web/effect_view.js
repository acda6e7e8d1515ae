// Draws one effect text with WebGL 2 on a canvas that keeps the device's full
// pixel resolution: frame after frame, or once at a fixed time. The effect
// pages and the gallery share it.
"use strict";

// One triangle that covers the whole drawing buffer; no vertex data needed.
const coveringTriangle = "#version 300 es\n" +
  "void main(){gl_Position=vec4(float(gl_VertexID&1)*4.-1.,float(gl_VertexID>>1)*4.-1.,0.,1.);}";

// Keeps the canvas's drawing buffer at the size of its box in device pixels,
// and calls changed() after each change. Browsers that do not report device
// pixels get the CSS size times the pixel ratio, rounded, measured again
// when the ratio changes (a move to a screen of another density).
function followDevicePixels(canvas, changed) {
  const measure = (entry) => {
    if (entry.devicePixelContentBoxSize) {
      const size = entry.devicePixelContentBoxSize[0];
      return [size.inlineSize, size.blockSize];
    }
    const box = entry.contentRect;
    return [Math.round(box.width * devicePixelRatio), Math.round(box.height * devicePixelRatio)];
  };
  const observer = new ResizeObserver((entries) => {
    const [width, height] = measure(entries[entries.length - 1]);
    if (width === canvas.width && height === canvas.height) return;
    canvas.width = Math.max(1, width);
    canvas.height = Math.max(1, height);
    changed();
  });
  const observe = () => {
    try {
      observer.observe(canvas, {box: "device-pixel-content-box"});
    } catch (notOffered) {
      observer.observe(canvas);
    }
  };
  const watchDensity = () => {
    matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener("change", () => {
      observer.unobserve(canvas);
      observe();
      watchDensity();
    }, {once: true});
  };
  observe();
  watchDensity();
}

// effect: {name, text, speed, frameValues}; frameValues lists the uniforms
// whose values are the same for every pixel, each {name, value(u)} with u
// the text's uniforms a, b and c as single-precision numbers.
// options.still: null to animate, or the one time in seconds to draw;
// options.from: the running time in seconds the motion starts at (0 unless
// given); options.shown: false to draw nothing until view.show(true);
// options.origin: the performance.now() of running time 0, for views that
// share one clock (else the first frame's). fail(words) is called when the
// effect cannot be drawn.
// Returns a view: frames counts the frames drawn, seconds is the running
// time of the last one and effectTime the effect time it showed; play(seconds)
// starts the motion from that running time; show(shown) stops drawing while
// out of sight and, back in sight, goes on where the clock says.
//
// The effect clock runs as the programs' does: the effect time is a
// single-precision number to which each frame adds the seconds since the
// frame before times the speed, added in double precision and rounded once
// to single precision. So the clock runs slightly fast or slow once the
// spacing of single-precision numbers is near a frame's increment, and stops
// where it is more than twice the increment (at 60 frames a second and speed
// 30, at effect time 2^23, after 77.7 hours). A still, or the start of the
// motion, is the running time times the speed, rounded once.
function startEffect(canvas, effect, options, fail) {
  const view = {frames: 0, seconds: null, effectTime: null, play: () => {}, show: () => {}};
  const gl = canvas.getContext("webgl2", {alpha: false, antialias: false, depth: false,
                                          stencil: false});
  if (!gl) {
    fail("This browser offers no WebGL 2 (or has it turned off), which the " + effect.name +
         " effect needs to draw.");
    return view;
  }
  let uniforms = null;
  let still = options.still;
  let shown = options.shown !== false;
  // The running time is (now - origin) / 1000 s, origin set at the first frame.
  let origin = options.origin ?? null;
  let startSeconds = options.from ?? 0;
  // The running time of the frame before, null before the first.
  let previous = null;
  let frameRequest = 0;
  let sized = false;

  const build = () => {
    const compile = (type, text) => {
      const shader = gl.createShader(type);
      gl.shaderSource(shader, text);
      gl.compileShader(shader);
      return shader;
    };
    const fragment = compile(gl.FRAGMENT_SHADER, effect.text);
    const program = gl.createProgram();
    gl.attachShader(program, compile(gl.VERTEX_SHADER, coveringTriangle));
    gl.attachShader(program, fragment);
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
      if (gl.isContextLost()) return false;
      console.error(`The ${effect.name} text did not compile:\n` +
                    (gl.getShaderInfoLog(fragment) || gl.getProgramInfoLog(program)));
      fail(`This browser's WebGL 2 did not compile the ${effect.name} effect's text; ` +
           "the browser's console shows the compiler's message.");
      return false;
    }
    gl.useProgram(program);
    uniforms = {a: gl.getUniformLocation(program, "a"), b: gl.getUniformLocation(program, "b"),
                c: gl.getUniformLocation(program, "c")};
    frameValues = effect.frameValues.map(
        (value) => ({location: gl.getUniformLocation(program, value.name), value: value.value}));
    return true;
  };
  let frameValues = [];

  // Draws one frame at the effect time a, a single-precision number; the
  // values the same for every pixel are computed here once, from the
  // uniforms as the text reads them.
  const draw = (seconds, a) => {
    const width = gl.drawingBufferWidth, height = gl.drawingBufferHeight;
    const u = {a, b: Math.fround(width), c: Math.fround(height)};
    gl.viewport(0, 0, width, height);
    gl.uniform1f(uniforms.a, u.a);
    gl.uniform1f(uniforms.b, u.b);
    gl.uniform1f(uniforms.c, u.c);
    for (const value of frameValues) gl.uniform1f(value.location, value.value(u));
    gl.drawArrays(gl.TRIANGLES, 0, 3);
    ++view.frames;
    view.seconds = seconds;
    view.effectTime = a;
  };

  const frame = (now) => {
    frameRequest = requestAnimationFrame(frame);
    if (origin === null) origin = now - startSeconds * 1000;
    const seconds = Math.max(0, now - origin) / 1000;
    const a = previous === null ? Math.fround(seconds * effect.speed)
                                : Math.fround(view.effectTime + (seconds - previous) * effect.speed);
    previous = seconds;
    draw(seconds, a);
  };

  const run = () => {
    cancelAnimationFrame(frameRequest);
    if (!uniforms || !sized || !shown) return;
    if (still === null) {
      frameRequest = requestAnimationFrame(frame);
    } else {
      draw(still, Math.fround(still * effect.speed));
    }
  };

  view.play = (seconds) => {
    if (still === null) return;
    still = null;
    startSeconds = seconds;
    run();
  };
  view.show = (nowShown) => {
    if (nowShown === shown) return;
    shown = nowShown;
    run();
  };

  canvas.addEventListener("webglcontextlost", (event) => {
    event.preventDefault();  // asks for the context back
    cancelAnimationFrame(frameRequest);
    uniforms = null;
  });
  canvas.addEventListener("webglcontextrestored", () => {
    if (build()) run();
  });
  if (!build()) return view;
  followDevicePixels(canvas, () => {
    const first = !sized;
    sized = true;
    // A still is drawn again whenever the buffer changes; a running effect
    // draws its next frame at the new size anyway.
    if (first || still !== null) run();
  });
  return view;
}

// The page's "?t=SECONDS": null when absent or not a number.
function stillSecondsAsked() {
  const value = new URLSearchParams(location.search).get("t");
  if (value === null || value.trim() === "" || !Number.isFinite(Number(value))) return null;
  return Number(value);
}

// Whether the page should hold still: the system asks for reduced motion and
// the page's address has no "?motion".
function holdsStill() {
  return matchMedia("(prefers-reduced-motion: reduce)").matches &&
    !new URLSearchParams(location.search).has("motion");
}

// What the address asks for, as startEffect's options: {still, from}. "?t"
// alone is a still at that time; with "?motion" the motion starts there.
// Held still for reduced motion, the still is at "?t" or 0 and the motion,
// once started, goes on from it.
function timesAsked() {
  const asked = stillSecondsAsked();
  const from = asked ?? 0;
  if (holdsStill()) return {still: from, from};
  if (asked !== null && !new URLSearchParams(location.search).has("motion"))
    return {still: asked, from};
  return {still: null, from};
}

// "?fps": the frames a view drew per second over each second, as the text of
// the element.
function countFrameRate(element, view) {
  element.hidden = false;
  let frames = view.frames, since = performance.now();
  setInterval(() => {
    const now = performance.now();
    element.textContent = `${Math.round((view.frames - frames) * 1000 / (now - since))} fps`;
    frames = view.frames;
    since = now;
  }, 1000);
}
