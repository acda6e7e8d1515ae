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

// effect: {name, text, speed}. stillSeconds: null to animate, or the one
// time to draw. fail(words) is called when the effect cannot be drawn.
// Returns a view whose frames counts the frames drawn.
function startEffect(canvas, effect, stillSeconds, fail) {
  const view = {frames: 0};
  const gl = canvas.getContext("webgl2", {alpha: false, antialias: false, depth: false,
                                          stencil: false});
  if (!gl) {
    fail("This browser offers no WebGL 2 (or has it turned off), which the " + effect.name +
         " effect needs to draw.");
    return view;
  }
  let uniforms = null;
  let start = null;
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

  const draw = (effectTime) => {
    const width = gl.drawingBufferWidth, height = gl.drawingBufferHeight;
    gl.viewport(0, 0, width, height);
    gl.uniform1f(uniforms.a, effectTime);
    gl.uniform1f(uniforms.b, width);
    gl.uniform1f(uniforms.c, height);
    gl.drawArrays(gl.TRIANGLES, 0, 3);
    ++view.frames;
  };

  // The effect time is the seconds since the first frame times the speed.
  const frame = (now) => {
    frameRequest = requestAnimationFrame(frame);
    if (start === null) start = now;
    draw((now - start) / 1000 * effect.speed);
  };

  const run = () => {
    if (!uniforms || !sized) return;
    if (stillSeconds === null) {
      cancelAnimationFrame(frameRequest);
      frameRequest = requestAnimationFrame(frame);
    } else {
      draw(stillSeconds * effect.speed);
    }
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
    if (first || stillSeconds !== null) run();
  });
  return view;
}

// The page's "?t=SECONDS": null when absent or not a number.
function stillSecondsAsked() {
  const value = new URLSearchParams(location.search).get("t");
  if (value === null || value.trim() === "" || !Number.isFinite(Number(value))) return null;
  return Number(value);
}
