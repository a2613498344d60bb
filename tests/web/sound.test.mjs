// The page's sound processor (app/web/sound.js) on its own, under node: the AudioWorklet's
// globals stood in for, blocks pushed as PageAudioOutput posts them, quanta of 128 frames
// pulled as the audio thread does.
//
//   node --test tests/web/
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { runInNewContext } from "node:vm";

const top = resolve(dirname(fileURLToPath(import.meta.url)), "../..");

function processor() {
  let made = null;
  runInNewContext(readFileSync(join(top, "app/web/sound.js"), "utf8"), {
    AudioWorkletProcessor: class { constructor() { this.port = {}; } },
    registerProcessor: (name, kind) => { made = new kind(); },
    Float32Array,
  });
  return made;
}
// `frames` stereo frames whose left sample counts up from `from` (the right one is negative).
function block(from, frames) {
  const b = new Float32Array(frames * 2);
  for (let i = 0; i < frames; i++) { b[i * 2] = from + i; b[i * 2 + 1] = -(from + i); }
  return b;
}
function pull(p) {
  const left = new Float32Array(128), right = new Float32Array(128);
  assert.equal(p.process([], [[left, right]]), true);
  return { left, right };
}

test("the sound waits for 40 ms, then plays every frame in order, left and right", () => {
  const p = processor();
  p.port.onmessage({ data: block(1, 1000) });
  assert.ok(pull(p).left.every((v) => v === 0), "silence while less than 40 ms is queued");
  p.port.onmessage({ data: block(1001, 1000) });
  const played = [];
  for (let i = 0; i < 15; i++) {
    const { left, right } = pull(p);
    left.forEach((v, k) => { if (v !== 0) { played.push(v); assert.equal(right[k], -v); } });
  }
  assert.deepEqual(played, Array.from({ length: 1920 }, (_, i) => i + 1));
  // Ran dry after 2000 frames: the last 80 frames, then silence until 40 ms are there again.
  const rest = pull(p).left;
  assert.deepEqual([...rest.slice(0, 80)], Array.from({ length: 80 }, (_, i) => 1921 + i));
  assert.ok(rest.slice(80).every((v) => v === 0));
  p.port.onmessage({ data: block(5000, 100) });
  assert.ok(pull(p).left.every((v) => v === 0), "gathers again after running dry");
});

test("a game running ahead loses its oldest sound, so the delay stays at most 120 ms", () => {
  const p = processor();
  p.port.onmessage({ data: block(1, 20000) }); // more than the queue holds
  const { left } = pull(p);
  // 120 ms at 48 kHz is 5760 frames: the newest of them play first.
  assert.equal(left[0], 20000 - 5760 + 1);
  assert.equal(left[127], 20000 - 5760 + 128);
});
