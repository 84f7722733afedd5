// The page's sound (linked in front of the app's script): one AudioContext
// playing the mixer's interleaved stereo blocks, which the app mixes through
// _WebAudioPull. An AudioWorklet plays them off the page's thread, fed over
// its message port; where there is none (AudioWorklet needs a secure context:
// https or localhost) a ScriptProcessorNode pulls them instead.
//
// The context runs only while the app wants sound (something plays) and the
// page is visible; browsers also hold it until the user has touched the page.
var PageAudio = {
  context: null,
  node: null,
  ready: false,       // a node is connected and pulling
  worklet: false,     // the node is the worklet, fed by the page (else it pulls itself)
  wanted: false,
  unlocked: false,    // the context was asked to start inside a user gesture
  framesSent: 0,      // mixed frames handed to the worklet
  playedAt: 0,        // the context's frame at the worklet's last count of frames played
  samples: 0,         // the app's buffer for one block
  blockFrames: 0,
  // Blocks kept queued in the worklet ahead of what it has played: as few
  // as the page's thread needs, for the least delay before a sound starts.
  // When the worklet runs dry the page's thread was held up for longer than
  // the queue lasted: the lead grows by the blocks it went without and one
  // more, up to mostLeadBlocks (341 ms), and gives one back after each
  // steadyMilliseconds without running dry, down to leastLeadBlocks (43 ms).
  leadBlocks: 2,
  leastLeadBlocks: 2,
  mostLeadBlocks: 16,
  steadyMilliseconds: 4000,
  steadySince: 0,     // performance.now() of the last change of the lead
  underruns: 0,       // times the worklet ran dry while playing
  workletUrl: 'calculator.worklet.js',

  open: function(sampleRate, blockFrames) {
    var AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextType) return false;
    try {
      PageAudio.context = new AudioContextType({sampleRate: sampleRate});
    } catch (error) {
      return false;
    }
    PageAudio.blockFrames = blockFrames;
    PageAudio.samples = _malloc(blockFrames * 2 * 4);
    Module.audioFramesPlayed = 0;
    Module.webAudio = PageAudio.context;
    // A start or rest that took effect may no longer be what is wanted.
    PageAudio.context.onstatechange = PageAudio.apply;
    if (PageAudio.context.audioWorklet && window.AudioWorkletNode)
      PageAudio.context.audioWorklet.addModule(PageAudio.workletUrl).then(PageAudio.startWorklet,
                                                                          PageAudio.startScriptNode);
    else
      PageAudio.startScriptNode();
    PageAudio.apply();
    return true;
  },

  // The next mixed block, copied out of the app's memory.
  pull: function(frames) {
    _WebAudioPull(PageAudio.samples, frames);
    return HEAPF32.slice(PageAudio.samples >> 2, (PageAudio.samples >> 2) + 2 * frames);
  },

  startWorklet: function() {
    if (!PageAudio.context) return;
    var node = new AudioWorkletNode(PageAudio.context, 'mixed-block-player',
                                    {numberOfInputs: 0, outputChannelCount: [2]});
    node.port.onmessage = function(event) {
      Module.audioFramesPlayed = event.data.played;
      PageAudio.playedAt = event.data.at;
      PageAudio.adaptLead(event.data.dryFrames, event.data.lead);
      PageAudio.feed();
    };
    PageAudio.worklet = true;
    PageAudio.connect(node);
    PageAudio.feed();
  },

  // After each report of the worklet: `dryFrames` of silence it played for
  // want of blocks (0 when it had them) after the page had kept `leadThen`.
  // Reports that waited behind a long task come together; each asks for
  // what its own hold-up needed, not for more on top of the others.
  adaptLead: function(dryFrames, leadThen) {
    var now = performance.now();
    if (dryFrames > 0) {
      ++PageAudio.underruns;
      var needed = leadThen + Math.ceil(dryFrames / PageAudio.blockFrames) + 1;
      PageAudio.leadBlocks = Math.min(Math.max(PageAudio.leadBlocks + 1, needed), PageAudio.mostLeadBlocks);
      PageAudio.steadySince = now;
    } else if (now - PageAudio.steadySince >= PageAudio.steadyMilliseconds) {
      PageAudio.leadBlocks = Math.max(PageAudio.leadBlocks - 1, PageAudio.leastLeadBlocks);
      PageAudio.steadySince = now;
    }
  },

  // Keeps the worklet's queue leadBlocks ahead of what it reports played.
  feed: function() {
    var lead = PageAudio.leadBlocks * PageAudio.blockFrames;
    while (PageAudio.ready && PageAudio.worklet && PageAudio.framesSent - Module.audioFramesPlayed < lead) {
      var block = PageAudio.pull(PageAudio.blockFrames);
      PageAudio.node.port.postMessage({samples: block, lead: PageAudio.leadBlocks}, [block.buffer]);
      PageAudio.framesSent += PageAudio.blockFrames;
    }
  },

  startScriptNode: function() {
    if (!PageAudio.context) return;
    var node = PageAudio.context.createScriptProcessor(PageAudio.blockFrames, 0, 2);
    node.onaudioprocess = function(event) {
      var left = event.outputBuffer.getChannelData(0);
      var right = event.outputBuffer.getChannelData(1);
      var frames = Math.min(left.length, PageAudio.blockFrames);
      var mixed = PageAudio.pull(frames);
      for (var i = 0; i < frames; ++i) {
        left[i] = mixed[2 * i];
        right[i] = mixed[2 * i + 1];
      }
      Module.audioFramesPlayed += frames;
    };
    PageAudio.connect(node);
  },

  connect: function(node) {
    node.connect(PageAudio.context.destination);
    PageAudio.node = node;  // kept referenced, or it may be collected
    PageAudio.ready = true;
  },

  // Browsers let a context start only from a user gesture, once; after that
  // it follows what is wanted.
  unlock: function() {
    if (PageAudio.unlocked || !PageAudio.context) return;
    PageAudio.unlocked = true;
    if (PageAudio.context.state === 'suspended') PageAudio.context.resume().catch(function() {});
  },

  // Every frame: whether anything plays. Tops up the worklet's queue too,
  // should its reports have stopped.
  setWanted: function(wanted) {
    PageAudio.feed();
    if (wanted === PageAudio.wanted) return;
    PageAudio.wanted = wanted;
    PageAudio.apply();
  },

  // Runs the context while sound is wanted on a visible page, else rests it.
  apply: function() {
    var context = PageAudio.context;
    if (!context || context.state === 'closed') return;
    var run = PageAudio.wanted && !document.hidden;
    if (run && context.state === 'suspended') context.resume().catch(function() {});
    if (!run && context.state === 'running') context.suspend().catch(function() {});
  },

  running: function() {
    return PageAudio.ready && PageAudio.context.state === 'running';
  },

  // Frames mixed but not heard yet: those queued in the worklet (its count
  // played goes on with the context's clock after its last report; a script
  // node plays the block it pulled next) and the context's way to the speaker.
  unheardFrames: function() {
    if (!PageAudio.running()) return 0;
    var context = PageAudio.context;
    var queued = PageAudio.blockFrames;
    if (PageAudio.worklet) {
      var sinceReport = Math.max(0, context.currentTime * context.sampleRate - PageAudio.playedAt);
      queued = Math.max(0, PageAudio.framesSent - Module.audioFramesPlayed - sinceReport);
    }
    var latency = (context.baseLatency || 0) + (context.outputLatency || 0);
    return Math.round(queued + latency * context.sampleRate);
  },

  close: function() {
    if (!PageAudio.context) return;
    if (PageAudio.node) PageAudio.node.disconnect();
    PageAudio.context.close();
    _free(PageAudio.samples);
    PageAudio.context = PageAudio.node = Module.webAudio = null;
    PageAudio.ready = PageAudio.worklet = false;
  },
};

document.addEventListener('visibilitychange', PageAudio.apply);
