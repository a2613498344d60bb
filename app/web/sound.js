// The page's sound processor (an AudioWorklet, on the browser's audio thread): plays the game's
// mixed blocks, posted by PageAudioOutput, from a queue. It waits for 40 ms of sound before it
// starts (and again after it ran dry), plays silence while there is none, and drops the oldest
// sound beyond 120 ms, so the delay stays short when the game runs ahead.
"use strict";
const rate = 48000;
const startFrames = rate / 25;
const mostFrames = (rate * 12) / 100;

class WildbeastSound extends AudioWorkletProcessor {
  constructor() {
    super();
    this.ring = new Float32Array((rate / 4) * 2); // a quarter second, interleaved stereo
    this.start = 0; // first queued frame
    this.count = 0; // queued frames
    this.flowing = false;
    this.port.onmessage = (e) => this.push(e.data);
  }

  push(samples) {
    const capacity = this.ring.length / 2;
    let frames = samples.length / 2;
    let from = 0;
    if (frames > capacity) { from = (frames - capacity) * 2; frames = capacity; }
    const drop = this.count + frames - capacity;
    if (drop > 0) { this.start = (this.start + drop) % capacity; this.count -= drop; }
    let at = (this.start + this.count) % capacity;
    for (let i = 0; i < frames; i++) {
      this.ring[at * 2] = samples[from + i * 2];
      this.ring[at * 2 + 1] = samples[from + i * 2 + 1];
      at = (at + 1) % capacity;
    }
    this.count += frames;
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    const capacity = this.ring.length / 2;
    if (!this.flowing && this.count >= startFrames) this.flowing = true;
    let got = 0;
    if (this.flowing) {
      if (this.count > mostFrames) {
        const drop = this.count - mostFrames;
        this.start = (this.start + drop) % capacity;
        this.count = mostFrames;
      }
      got = Math.min(left.length, this.count);
      for (let i = 0; i < got; i++) {
        left[i] = this.ring[this.start * 2];
        if (right) right[i] = this.ring[this.start * 2 + 1];
        this.start = (this.start + 1) % capacity;
      }
      this.count -= got;
      if (got < left.length) this.flowing = false;
    }
    left.fill(0, got);
    if (right) right.fill(0, got);
    return true;
  }
}
registerProcessor("wildbeast-sound", WildbeastSound);
