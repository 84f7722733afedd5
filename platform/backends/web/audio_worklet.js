// The page's audio worklet: plays the mixed blocks that the page posts
// (interleaved stereo Float32Arrays) in order, silence when none is queued,
// and reports how many frames it has played after each finished block and
// when it runs dry after playing (not while waiting for its first block).
class MixedBlockPlayer extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0;  // frames of blocks[0] already played
    this.played = 0;
    this.starved = false;  // reported running dry; said once until a block comes
    this.port.onmessage = (event) => {
      this.blocks.push(event.data);
      this.starved = false;
    };
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    let written = 0;
    let finishedBlock = false;
    while (written < left.length && this.blocks.length > 0) {
      const block = this.blocks[0];
      const frames = Math.min(left.length - written, block.length / 2 - this.offset);
      for (let i = 0; i < frames; ++i) {
        left[written + i] = block[2 * (this.offset + i)];
        right[written + i] = block[2 * (this.offset + i) + 1];
      }
      written += frames;
      this.offset += frames;
      if (2 * this.offset >= block.length) {
        this.blocks.shift();
        this.offset = 0;
        finishedBlock = true;
      }
    }
    this.played += written;
    const ranDry = written < left.length && !this.starved && this.played > 0;
    if (ranDry) this.starved = true;
    if (finishedBlock || ranDry) this.port.postMessage({ played: this.played, ranDry });
    return true;
  }
}

registerProcessor('mixed-block-player', MixedBlockPlayer);
