// Reads the PNGs that Chromium writes (8-bit RGB or RGBA, not interlaced)
// into pixels, and compares regions of them.
import zlib from 'node:zlib';

const CHANNELS = { 2: 3, 6: 4 };  // colour type: RGB, RGBA

export function decodePng(buffer) {
    let offset = 8;  // the signature
    let width = 0, height = 0, channels = 0;
    const data = [];
    while (offset < buffer.length) {
        const length = buffer.readUInt32BE(offset);
        const type = buffer.toString('ascii', offset + 4, offset + 8);
        const body = buffer.subarray(offset + 8, offset + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            channels = CHANNELS[body[9]];
            if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('unsupported PNG layout');
        } else if (type === 'IDAT') {
            data.push(body);
        }
        offset += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(width * height * 4);
    let previous = Buffer.alloc(stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        for (let i = 0; i < stride; ++i) {
            const left = i >= channels ? line[i - channels] : 0;
            const up = previous[i];
            const upLeft = i >= channels ? previous[i - channels] : 0;
            let predictor = 0;
            if (filter === 1) predictor = left;
            else if (filter === 2) predictor = up;
            else if (filter === 3) predictor = (left + up) >> 1;
            else if (filter === 4) {
                const p = left + up - upLeft;
                const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
                predictor = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
            }
            line[i] = (line[i] + predictor) & 255;
        }
        for (let x = 0; x < width; ++x)
            for (let c = 0; c < 4; ++c)
                pixels[(y * width + x) * 4 + c] = c < channels ? line[x * channels + c] : 255;
        previous = line;
    }
    return { width, height, pixels, pixel: (x, y) => [...pixels.subarray((y * width + x) * 4, (y * width + x) * 4 + 4)] };
}

const farApart = (a, b, tolerance) =>
    Math.abs(a[0] - b[0]) > tolerance || Math.abs(a[1] - b[1]) > tolerance || Math.abs(a[2] - b[2]) > tolerance;

// Pixels of `region` ({left, top, right, bottom}, right and bottom excluded)
// whose colour differs by more than `tolerance` in some channel.
export function countDiffering(a, b, region, tolerance) {
    let count = 0;
    for (let y = region.top; y < region.bottom; ++y)
        for (let x = region.left; x < region.right; ++x)
            if (farApart(a.pixel(x, y), b.pixel(x, y), tolerance)) ++count;
    return count;
}

// How many pixels of `region` are unlike `background`, and their bounds.
export function inkIn(image, region, background, tolerance) {
    const ink = { count: 0, left: Infinity, right: -1, top: Infinity, bottom: -1 };
    for (let y = region.top; y < region.bottom; ++y)
        for (let x = region.left; x < region.right; ++x) {
            if (!farApart(image.pixel(x, y), background, tolerance)) continue;
            ++ink.count;
            ink.left = Math.min(ink.left, x);
            ink.right = Math.max(ink.right, x);
            ink.top = Math.min(ink.top, y);
            ink.bottom = Math.max(ink.bottom, y);
        }
    return ink;
}
