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

// effect: {name, text, speed}. options.still: null to animate, or the one
// time in seconds to draw; options.shown: false to draw nothing until
// view.show(true); options.origin: the performance.now() of running time 0,
// for views that share one clock (else the first frame's). fail(words) is called when the effect cannot be drawn.
// Returns a view: frames counts the frames drawn and seconds is the running
// time of the last one; play(seconds) starts the motion from that running
// time; show(shown) stops drawing while out of sight and, back in sight,
// goes on where the clock says.
function startEffect(canvas, effect, options, fail) {
  const view = {frames: 0, seconds: null, play: () => {}, show: () => {}};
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
  let startSeconds = 0;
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
    return true;
  };

  const draw = (seconds) => {
    const effectTime = seconds * effect.speed;
    const width = gl.drawingBufferWidth, height = gl.drawingBufferHeight;
    gl.viewport(0, 0, width, height);
    gl.uniform1f(uniforms.a, effectTime);
    gl.uniform1f(uniforms.b, width);
    gl.uniform1f(uniforms.c, height);
    gl.drawArrays(gl.TRIANGLES, 0, 3);
    ++view.frames;
    view.seconds = seconds;
  };

  // The effect time is the running time times the speed.
  const frame = (now) => {
    frameRequest = requestAnimationFrame(frame);
    if (origin === null) origin = now - startSeconds * 1000;
    draw(Math.max(0, now - origin) / 1000);
  };

  const run = () => {
    cancelAnimationFrame(frameRequest);
    if (!uniforms || !sized || !shown) return;
    if (still === null) {
      frameRequest = requestAnimationFrame(frame);
    } else {
      draw(still);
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
