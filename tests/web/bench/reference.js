// The yardstick of the web build's frame rate: a plain WebGL 2 page with no layers that draws what
// one of the program's frames draws: the same 20 triangle strips of the sphere with the same
// trilinear mip-mapped Earth texture, turning at 90 degrees a second, and its frame rate as one
// line of blended text (textured quads from a glyph atlas of the same 25-pixel bold face), one
// frame per animation frame of the page, as the program draws. window.reference counts its frames.
'use strict';
(async function () {
  const state = window.reference = {frames: 0, firstFrame: null, error: null};
  const canvas = document.getElementById('reference');
  // The size of the program's window it stands against (?width=...&height=...), 800 x 600 unless told.
  const query = new URLSearchParams(location.search);
  canvas.width = Number(query.get('width')) || 800;
  canvas.height = Number(query.get('height')) || 600;
  const width = canvas.width, height = canvas.height;
  // The context attributes the program's canvases are made with (SDL_GL_CreateContext of the web
  // host), so that a choice of buffers weighs on both pages alike; ?preserve=0 does without keeping
  // the picture after each frame.
  const gl = canvas.getContext('webgl2', {alpha: false, depth: true, stencil: true, antialias: false,
                                          premultipliedAlpha: false, preserveDrawingBuffer: query.get('preserve') !== '0'});
  const compile = (type, source) => {
    const shader = gl.createShader(type);
    gl.shaderSource(shader, '#version 300 es\nprecision highp float;\n' + source);
    gl.compileShader(shader);
    if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(shader));
    return shader;
  };
  const link = (vertex, fragment) => {
    const program = gl.createProgram();
    gl.attachShader(program, compile(gl.VERTEX_SHADER, vertex));
    gl.attachShader(program, compile(gl.FRAGMENT_SHADER, fragment));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(program));
    return program;
  };
  try {
    // The sphere of display/sphere.cpp: 20 bands from the south pole up, 41 columns each.
    const rings = 20, segments = 40, d = 0.0174532924;
    const vertices = new Float32Array(rings * (segments + 1) * 2 * 5);
    let at = 0;
    const put = (x, y, z, u, v) => { vertices.set([x, y, z, u, v], at); at += 5; };
    for (let i = 0; i < rings; ++i) {
      const t = i / rings, lat0 = (t * 180 - 90) * d, lat1 = lat0 + Math.PI / rings;
      const vLow = 1 - t, vHigh = 1 - (1 / rings + t);
      for (let j = 0; j <= segments; ++j) {
        const u = j / segments, lon = u * 360 * d;
        put(Math.cos(lat0) * Math.sin(lon), Math.sin(lat0), Math.cos(lat0) * Math.cos(lon), u, vLow);
        put(Math.cos(lat1) * Math.sin(lon), Math.sin(lat1), Math.cos(lat1) * Math.cos(lon), u, vHigh);
      }
    }
    const sphere = gl.createVertexArray();
    gl.bindVertexArray(sphere);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, vertices, gl.STATIC_DRAW);
    gl.vertexAttribPointer(0, 3, gl.FLOAT, false, 20, 0);
    gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 20, 12);
    gl.enableVertexAttribArray(0);
    gl.enableVertexAttribArray(1);
    const earthProgram = link(`layout(location = 0) in vec3 position; layout(location = 1) in vec2 uv;
      uniform mat4 transform; out vec2 texCoord;
      void main() { gl_Position = transform * vec4(position, 1.0); texCoord = uv; }`,
      `in vec2 texCoord; uniform sampler2D earth; out vec4 color; void main() { color = texture(earth, texCoord); }`);
    const transform = gl.getUniformLocation(earthProgram, 'transform');

    const picture = await createImageBitmap(await (await fetch('Earth.JPG')).blob(),
                                            {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    const earth = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, earth);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, gl.RGBA, gl.UNSIGNED_BYTE, picture);
    gl.generateMipmap(gl.TEXTURE_2D);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR_MIPMAP_LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);

    // The glyphs of the frame rate's characters in an atlas: coverage in alpha.
    const chars = '0123456789.', cell = 32;
    const atlas = new OffscreenCanvas(cell * chars.length, cell);
    const context = atlas.getContext('2d');
    context.font = '700 22.38px "Liberation Sans", Arial, sans-serif';
    context.fillStyle = '#fff';
    context.textBaseline = 'alphabetic';
    const advance = {};
    for (let i = 0; i < chars.length; ++i) {
      context.fillText(chars[i], i * cell + 2, 23);
      advance[chars[i]] = Math.round(context.measureText(chars[i]).width);
    }
    const glyphs = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, glyphs);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, gl.RGBA, gl.UNSIGNED_BYTE, atlas);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    const textProgram = link(`layout(location = 0) in vec2 position; layout(location = 1) in vec2 uv;
      uniform vec2 pixelToClip; out vec2 texCoord; void main() {
        gl_Position = vec4(position.x * pixelToClip.x - 1.0, 1.0 - position.y * pixelToClip.y, 0.0, 1.0);
        texCoord = uv; }`,
      `in vec2 texCoord; uniform sampler2D glyphs; out vec4 color;
       void main() { color = vec4(1.0, 1.0, 1.0, texture(glyphs, texCoord).a); }`);
    gl.useProgram(textProgram);
    gl.uniform2f(gl.getUniformLocation(textProgram, 'pixelToClip'), 2 / width, 2 / height);
    const text = gl.createVertexArray();
    gl.bindVertexArray(text);
    const textBuffer = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, textBuffer);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 16, 0);
    gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 16, 8);
    gl.enableVertexAttribArray(0);
    gl.enableVertexAttribArray(1);
    const quads = new Float32Array(16 * 6 * 4);

    gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);
    gl.viewport(0, 0, width, height);
    let angle = 0, last = null, shown = '0', windowFrames = 0, windowStart = null;
    const frame = (now) => {
      if (last !== null) angle -= (now - last) / 1000 * 1.5707964;
      last = now;
      if (windowStart === null) windowStart = now;
      ++windowFrames;
      if (now - windowStart > 200) {
        shown = (windowFrames / ((now - windowStart) / 1000)).toPrecision(4);
        windowFrames = 0;
        windowStart = now;
      }
      const f = 1 / Math.tan(0.39269909), a = width / height, n = 0.1, z = 100;
      const c = Math.cos(angle), s = Math.sin(angle), k = (z + n) / (z - n), b = 2 * z * n / (z - n);
      gl.clearColor(0, 0, 0, 1);
      gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
      gl.enable(gl.DEPTH_TEST);
      gl.useProgram(earthProgram);
      gl.bindVertexArray(sphere);
      gl.bindTexture(gl.TEXTURE_2D, earth);
      gl.uniformMatrix4fv(transform, false, [f / a * c, 0, k * s, s, 0, f, 0, 0, f / a * s, 0, -k * c, -c, 0, 0, 3 * k - b, 3]);
      for (let band = 0; band < rings; ++band) gl.drawArrays(gl.TRIANGLE_STRIP, band * 82, 82);
      // The text: one quad per character, blended, without depth.
      let x = 0, count = 0;
      for (const ch of shown) {
        const i = chars.indexOf(ch);
        if (i < 0) continue;
        const u0 = i * cell / atlas.width, u1 = (i + 1) * cell / atlas.width;
        const corners = [[x, 0, u0, 0], [x + cell, 0, u1, 0], [x, cell, u0, 1], [x + cell, 0, u1, 0], [x + cell, cell, u1, 1], [x, cell, u0, 1]];
        for (const corner of corners) quads.set(corner, (count++) * 4);
        x += advance[ch];
      }
      gl.disable(gl.DEPTH_TEST);
      gl.enable(gl.BLEND);
      gl.useProgram(textProgram);
      gl.bindVertexArray(text);
      gl.bindTexture(gl.TEXTURE_2D, glyphs);
      gl.bindBuffer(gl.ARRAY_BUFFER, textBuffer);
      gl.bufferData(gl.ARRAY_BUFFER, quads.subarray(0, count * 4), gl.STREAM_DRAW);
      gl.drawArrays(gl.TRIANGLES, 0, count);
      gl.disable(gl.BLEND);
      if (state.frames++ === 0) state.firstFrame = performance.now();
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  } catch (error) {
    state.error = String(error);
  }
})();
