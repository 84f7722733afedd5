// The page's own static server (platform/backends/web/serve.mjs), started
// in-process on 127.0.0.1 at a free port.
export { serveFolder } from '../../platform/backends/web/serve.mjs';
