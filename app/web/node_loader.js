// Before the node program's loader: its WebAssembly code read from the file beside it,
// so that the loader never fetch()es it (the fetch of Node.js 18 and 20 takes no file
// names).
if (typeof Module.wasmBinary == "undefined") {
  Module.wasmBinary = require("fs").readFileSync(require("path").join(__dirname, "zeitgleichung.wasm"));
}
