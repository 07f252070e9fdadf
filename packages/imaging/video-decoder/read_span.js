/* global mergeInto, LibraryManager, Asyncify, Module, HEAPU8 */
// The decoder's one import: a span of the stream, asked of whoever opened it
// (Module.zelReadSpan(handle, offset, length) resolving to a Uint8Array).
// ASYNCIFY suspends the C caller until the bytes arrive.
mergeInto(LibraryManager.library, {
  zel_read_span__deps: ["$Asyncify"],
  zel_read_span: function (handle, offset, dest, length) {
    return Asyncify.handleAsync(function () {
      return Promise.resolve(Module["zelReadSpan"](handle, offset, length)).then(
        function (bytes) {
          var n = Math.min(bytes.length, length);
          HEAPU8.set(bytes.subarray(0, n), dest);
          return n;
        },
        function () {
          return -1;
        },
      );
    });
  },
});
