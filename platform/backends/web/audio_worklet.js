// The page's audio worklet: plays the mixed blocks that the page posts
// (interleaved stereo Float32Arrays, each with the lead the page kept when
// it sent it) in order, silence when none is queued, and reports how many
// frames it has played after each finished block, with the context's frame
// at which that count holds. Having run dry after playing (not while waiting
// for its first block), it also says, once the next block is here, for how
// many frames it went without and what lead the page kept before: together,
// how long the page's queue would have had to be.
class MixedBlockPlayer extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = [];
    this.offset = 0;  // frames of blocks[0] already played
    this.played = 0;
    this.dryFrames = 0;  // silence played since it ran dry; 0 while it has blocks
    this.leadBeforeDry = 0;  // the page's lead with the last block before it ran dry
    this.port.onmessage = (event) => {
      if (this.dryFrames === 0) this.leadBeforeDry = event.data.lead;
      this.blocks.push(event.data.samples);
    };
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    let written = 0;
    let finishedBlock = false;
    const wentWithout = this.dryFrames;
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
    const recovered = wentWithout > 0 && written > 0;
    if (recovered) this.dryFrames = 0;
    if (written < left.length && this.played > 0) this.dryFrames += left.length - written;
    if (finishedBlock || recovered)
      this.port.postMessage({ played: this.played, at: currentFrame + left.length,
                              dryFrames: recovered ? wentWithout : 0, lead: this.leadBeforeDry });
    return true;
  }
}

registerProcessor('mixed-block-player', MixedBlockPlayer);
